/*
 * Assembles hidden pages from the shared UI builders. Both creators start from the same inactive,
 * fully transparent page; a screen gets only its component and slide positions, while a framed
 * window also gets a backdrop, frame, title, close button and content area, handed back together
 * for the caller to fill and wire up.
 */
#include "game/ui/ui_page_builders.h"

#include "engine/ui/canvas_group.h"
#include "game/ui/ui_builders.h"

namespace bluff {
namespace {

// The frame's header band is 84 px of its 440 px height; the bottom border 44 px.
constexpr float kHeaderBand = 84;
constexpr float kBottomBorder = 44;
// Taken off both sides of the content width: 640 - 2 * 48 = 544.
constexpr float kSideBorder = 48;

engine::GameObject* HiddenPage(engine::GameObject* canvas, std::string name) {
  engine::GameObject* page = MakeStretched(canvas, std::move(name));
  page->SetActive(false);
  page->AddComponent<engine::CanvasGroup>()->alpha = 0;
  return page;
}

}  // namespace

UIScreen* CreateScreen(engine::GameObject* canvas, std::string name, UIScreens screenName,
                       engine::Vec2 entryPos, engine::Vec2 exitPos) {
  engine::GameObject* page = HiddenPage(canvas, std::move(name));
  auto* screen = page->AddComponent<UIScreen>();
  screen->screenName = screenName;
  screen->panelEntryPos = entryPos;
  screen->panelExitPos = exitPos;
  return screen;
}

BuiltWindow CreateFramedWindow(engine::GameObject* canvas, std::string name, UIWindows windowName,
                               LKeys titleKey, engine::Vec2 size) {
  engine::GameObject* page = HiddenPage(canvas, std::move(name));
  MakeStyledImage(MakeStretched(page, "Backdrop"), "dim");
  engine::GameObject* frame = MakeRect(page, "Frame", {0, 0}, size);
  MakeStyledImage(frame, "window");
  // Positions count from the frame's centre, upwards positive. For a height of 440 the band's
  // middle is 220 - 42 = 178, and the title sits 4 px above it.
  const float header_y = size.y / 2 - kHeaderBand / 2;
  BuiltWindow built;
  built.title = MakeLocalizedLabel(frame, "Title", {0, header_y + 4}, {size.x - 160, 56},
                                   "windowTitle", titleKey);
  built.closeButton = MakeStyledButton(frame, "CloseButton", {size.x / 2 - 30, size.y / 2 - 30},
                                       {72, 72}, "iconClose")
                          .button;
  const float content_height = size.y - kHeaderBand - kBottomBorder;
  // Half the difference of the two borders centres the area between them. At 440 high it is 312 px
  // tall and shifted by -20, so it runs from 136 down to -176, just inside the header and bottom
  // border.
  built.content = MakeRect(frame, "Content", {0, (kBottomBorder - kHeaderBand) / 2},
                           {size.x - 2 * kSideBorder, content_height});
  built.window = page->AddComponent<UIWindow>();
  built.window->windowName = windowName;
  return built;
}

}  // namespace bluff
