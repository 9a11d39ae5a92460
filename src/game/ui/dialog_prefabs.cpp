/*
 * Builds the dialog's object tree in code and hands the parts to a Dialog through its public
 * fields. BuildDialogTemplate makes the root and fills it with the message panel, the loading
 * overlay and the toast, each starting hidden. CreateDialogBox only registers that function as the
 * template, so the tree is made when a DialogBox first needs it.
 */
#include "game/ui/dialog_prefabs.h"

#include "engine/ui/canvas_group.h"
#include "game/ui/ui_builders.h"
#include "game/ui/ui_localized_text.h"

namespace bluff {
namespace {

constexpr engine::Vec2 kDialogSize{560, 340};
constexpr engine::Vec2 kButtonSize{220, 76};

// A full-canvas dimmed backdrop that also swallows taps meant for the pages below.
void AddBackdrop(engine::GameObject* layer) {
  engine::GameObject* dim = MakeStretched(layer, "Backdrop");
  MakeStyledImage(dim, "dim");
}

// Alpha 0 matches the start of the Dialog's fade-in, which also activates the layer when it
// begins.
engine::CanvasGroup* AddHiddenGroup(engine::GameObject* layer) {
  auto* group = layer->AddComponent<engine::CanvasGroup>();
  group->alpha = 0;
  layer->SetActive(false);
  return group;
}

}  // namespace

engine::GameObject* BuildDialogPanel(engine::GameObject* parent, Dialog& dialog) {
  engine::GameObject* panel = MakeStretched(parent, "DialogPanel");
  dialog.dialogScreenCanvasGroup = AddHiddenGroup(panel);
  AddBackdrop(panel);

  engine::GameObject* box = MakeRect(panel, "Box", {0, 0}, kDialogSize);
  MakeStyledImage(box, "dialog");
  // Only the box slides, while the backdrop stays in place and fades with the panel. Left unset,
  // the Dialog would move the whole panel, backdrop included.
  dialog.dialogPanelAnimatorRect = &box->transform();
  dialog.title = MakeStyledLabel(box, "Title", {0, 118}, {480, 56}, "title");
  dialog.body = MakeStyledLabel(box, "Body", {0, 20}, {480, 140}, "body");

  // Yes and no have centres 256 apart and are 220 wide, which leaves a gap of 36. The OK button
  // lies between them and overlaps both, so it must not be shown together with them.
  auto ok = MakeStyledButton(box, "OkButton", {0, -108}, kButtonSize, "green", "button");
  auto yes = MakeStyledButton(box, "YesButton", {-128, -108}, kButtonSize, "green", "button");
  auto no = MakeStyledButton(box, "NoButton", {128, -108}, kButtonSize, "red", "button");
  auto close = MakeStyledButton(box, "CancelButton", {262, 152}, {72, 72}, "iconClose");
  dialog.okButton = ok.button;
  dialog.okButtonText = ok.label;
  dialog.yesButton = yes.button;
  dialog.yesButtonText = yes.label;
  dialog.noButton = no.button;
  dialog.noButtonText = no.label;
  dialog.cancelButton = close.button->gameObject();
  // Each Show turns on only the buttons its kind of message needs, so all of them start off.
  for (auto* button : {ok.button, yes.button, no.button, close.button})
    button->gameObject()->SetActive(false);
  dialog.dialogPanel = panel;
  return panel;
}

engine::GameObject* BuildLoadingOverlay(engine::GameObject* parent, Dialog& dialog) {
  engine::GameObject* overlay = MakeStretched(parent, "LoadingScreen");
  dialog.loadingScreenCanvasGroup = AddHiddenGroup(overlay);
  AddBackdrop(overlay);
  engine::GameObject* wheel = MakeRect(overlay, "LoadingWheel", {0, 40}, {96, 96});
  MakeStyledImage(wheel, "spinner");
  dialog.loadingWheel = wheel;
  dialog.loadingText = MakeStyledLabel(overlay, "Status", {0, -50}, {900, 60}, "status");
  auto cancel =
      MakeStyledButton(overlay, "CancelLoadingButton", {0, -150}, kButtonSize, "red", "button");
  // The Dialog has no field for this label and never sets its text, so the label carries its own
  // localisation key.
  cancel.label->gameObject()->AddComponent<UILocalizedText>()->key = LKeys::CANCEL;
  // ShowLoading turns it on when the caller allows cancelling.
  cancel.button->gameObject()->SetActive(false);
  dialog.cancelLoadingButton = cancel.button;
  dialog.loadingScreen = overlay;
  return overlay;
}

engine::GameObject* BuildToast(engine::GameObject* parent, Dialog& dialog) {
  engine::GameObject* toast = MakeRect(parent, "ToastScreen", {0, 0}, {760, 96});
  auto& rect = toast->transform();
  // Anchored to the middle of the bottom edge, with the position then counted from there: 70 units
  // up, whatever the height of the canvas.
  rect.SetAnchors({0.5f, 0});
  rect.SetAnchoredPosition({0, 70});
  dialog.toastScreenCanvasGroup = AddHiddenGroup(toast);
  // The toast only informs: taps go through it to the page below.
  dialog.toastScreenCanvasGroup->blocksRaycasts = false;
  dialog.toastScreenCanvasGroup->interactable = false;
  MakeStyledImage(toast, "toast");
  dialog.toastText = MakeStyledLabel(toast, "Text", {0, 0}, {720, 88}, "toast");
  dialog.toastScreen = toast;
  return toast;
}

engine::GameObject* BuildDialogTemplate(engine::GameObject* parent) {
  engine::GameObject* root = MakeStretched(parent, "Dialog");
  // Built while inactive, so the dialog wakes with every field in place.
  root->SetActive(false);
  auto* dialog = root->AddComponent<Dialog>();
  BuildDialogPanel(root, *dialog);
  BuildLoadingOverlay(root, *dialog);
  BuildToast(root, *dialog);
  // The Dialog can wake from here on. Its OnEnable subscribes only to buttons already assigned, so
  // building the layers after this would leave them without handlers.
  root->SetActive(true);
  return root;
}

DialogBox* CreateDialogBox(engine::GameObject* canvas) {
  engine::GameObject* object = MakeStretched(canvas, "DialogBox");
  auto* box = object->AddComponent<DialogBox>();
  // Setting this after AddComponent is early enough, because the template is read only when the
  // Dialog is first asked for.
  box->dialogTemplate = BuildDialogTemplate;
  return box;
}

}  // namespace bluff
