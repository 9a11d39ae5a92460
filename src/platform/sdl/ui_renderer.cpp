/*
 * Walks the graphics in draw order and turns each into SDL calls. Draw sets the clip, works out
 * the effective alpha, lets Place find the rectangle, pivot and angle, and hands these to the
 * method for that kind of graphic. Those methods end in Copy for textures, Fill for plain colour,
 * or DrawRadial for radial fills. Positions stay in canvas space, where y grows upwards, until the
 * SDL call, where they are flipped against the canvas height. The caches are told that the frame
 * is over only after the last graphic.
 */
#include "platform/sdl/ui_renderer.h"

#include <SDL_ttf.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/draw_order.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/text.h"
#include "engine/ui/vector_animation.h"
#include "platform/sdl/fill_geometry.h"
#include "platform/sdl/rich_text.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/text_layout.h"

namespace platform::sdl {

using engine::Color;
using engine::Rect;
using engine::Vec2;

namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180;

// Positive angles turn counter-clockwise while y grows upwards: (1, 0) about the origin by 90
// degrees gives (0, 1). Callers therefore rotate first and flip y afterwards.
Vec2 RotateAbout(Vec2 p, Vec2 centre, float degrees) {
  const float c = std::cos(degrees * kDegrees), s = std::sin(degrees * kDegrees);
  const Vec2 d = p - centre;
  return centre + Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
}

// Clamping comes before the cast, so an out-of-range channel saturates instead of wrapping. The
// product is rounded to nearest: 0.5 gives 127.5 and so 128.
Uint8 Byte(float v) {
  return static_cast<Uint8>(std::lround(engine::Clamp01(v) * 255));
}

// Packs the colour as 0xRRGGBB. Alpha is left out, so labels that differ only in alpha have the
// same key, and a fade needs no new text rendering; the alpha is applied when the label is copied.
Uint32 Rgb(const Color& c) {
  return (Uint32(Byte(c.r)) << 16) | (Uint32(Byte(c.g)) << 8) | Uint32(Byte(c.b));
}

// A rectangle of the texture's size with the aspect ratio of w x h, centred in `rect`.
Rect FitAspect(Rect rect, int w, int h) {
  // An empty side would lead to a division by zero below, so the rectangle is returned as it came.
  if (w <= 0 || h <= 0 || rect.w <= 0 || rect.h <= 0) return rect;
  const float aspect = float(w) / float(h);
  Rect fit = rect;
  // The side with room to spare is shortened. A square texture in a 100x50 rectangle has 2 > 1, so
  // the width becomes 50 and x moves right by 25.
  if (rect.w / rect.h > aspect)
    fit.w = rect.h * aspect;
  else
    fit.h = rect.w / aspect;
  fit.x += (rect.w - fit.w) / 2;
  fit.y += (rect.h - fit.h) / 2;
  return fit;
}

// Maps a horizontal anchor fraction to SDL_ttf's alignment for lines inside a wrapped block. The
// block itself is positioned separately, from the same fraction.
int WrappedAlign(float horizontal_fraction) {
  if (horizontal_fraction < 0.25f) return TTF_WRAPPED_ALIGN_LEFT;
  if (horizontal_fraction > 0.75f) return TTF_WRAPPED_ALIGN_RIGHT;
  return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

// The caches are built from renderer_, which works because the header declares it ahead of them.
// Without the software renderer rotations_ stays empty, and Copy draws turned textures as
// triangles.
UiRenderer::UiRenderer(SdlWindow& window, const engine::Resources& resources)
    : window_(window),
      renderer_(window.renderer()),
      textures_(renderer_, resources),
      texts_(renderer_, resources),
      vectors_(renderer_, resources) {
  // Only the software renderer pays per pixel for turning; GPUs turn for free.
  if (window.rendererName() == "software") rotations_.emplace(renderer_);
}

UiRenderer::Placement UiRenderer::Place(const engine::Graphic& graphic) {
  const engine::RectTransform& t = graphic.transform();
  Placement at{t.WorldRect(), t.WorldPosition(), t.WorldRotationZ()};
  // Rectangles are laid out without rotation; a rotated ancestor swings this pivot about its own,
  // nearest ancestor first.
  Vec2 pivot = at.pivot;
  // The graphic's own rotation is left out, because it does not move its own pivot. A pivot at
  // (10, 0) under a parent at (0, 0) turned by 90 degrees lands on (0, 10). Each further ancestor
  // then turns that result about its own unrotated position, so the walk has to go from the inside
  // out.
  for (const engine::GameObject* a = graphic.gameObject()->parent(); a; a = a->parent()) {
    const float degrees = a->transform().localRotationZ;
    if (degrees != 0) pivot = RotateAbout(pivot, a->transform().WorldPosition(), degrees);
  }
  // The rectangle is only shifted along with the pivot, by (-10, +10) in that example. It stays
  // upright here, and the drawing methods turn it by the angle.
  at.rect.x += pivot.x - at.pivot.x;
  at.rect.y += pivot.y - at.pivot.y;
  at.pivot = pivot;
  return at;
}

void UiRenderer::Draw(const engine::Engine& engine) {
  window_.BeginCanvas(background);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  const float height = float(window_.canvasHeight());
  // Counts afresh for each frame.
  drawn_ = 0;
  engine::ForEachGraphicInDrawOrder(
      engine, [&](engine::Graphic& g, const std::optional<Rect>& clip) {
        if (engine::IsHiddenMaskGraphic(g)) return;
        if (clip) {
          // The edges are rounded rather than the width, so two clips that share an edge also
          // share its pixel column. With x 10.4 and width 10.2 the edges become 10 and 21, so 11
          // pixels, where rounding the width alone would give 10.
          const int x0 = int(std::lround(clip->x)), x1 = int(std::lround(clip->x + clip->w));
          const int y0 = int(std::lround(height - clip->y - clip->h));
          const int y1 = int(std::lround(height - clip->y));
          if (x1 <= x0 || y1 <= y0) return;  // masked away entirely
          const SDL_Rect pixels{x0, y0, x1 - x0, y1 - y0};
          SDL_RenderSetClipRect(renderer_, &pixels);
        } else {
          SDL_RenderSetClipRect(renderer_, nullptr);
        }
        // Alpha from the canvas groups. At zero the graphic is dropped before any texture is
        // looked up or text rendered for it.
        const float alpha = engine::EffectiveAlpha(*g.gameObject());
        if (alpha <= 0) return;
        const Placement at = Place(g);
        // The kinds are tried in turn, and a graphic that is none of them is filled with its own
        // colour.
        if (auto* vector = dynamic_cast<const engine::VectorAnimation*>(&g))
          DrawVector(*vector, at, alpha);
        else if (auto* image = dynamic_cast<const engine::Image*>(&g))
          DrawImage(*image, at, alpha);
        else if (auto* text = dynamic_cast<const engine::Text*>(&g))
          DrawText(*text, at, alpha);
        else if (g.color.a > 0)  // a bare graphic is its coloured rectangle
          Fill(at.rect, at, g.color.WithAlpha(g.color.a * alpha));
        // Counts graphics handed to a drawing method, including one that then draws nothing, such
        // as an image whose sprite is missing.
        ++drawn_;
      });
  // The clip belongs to the renderer and would otherwise carry over from the last graphic to
  // whatever is drawn next.
  SDL_RenderSetClipRect(renderer_, nullptr);
  texts_.EndFrame();
  vectors_.EndFrame();
  if (rotations_) rotations_->EndFrame();
}

void UiRenderer::Copy(SDL_Texture* texture, const SDL_Rect* source, Rect dst, const Placement& at,
                      Color tint) {
  if (!texture || dst.w <= 0 || dst.h <= 0 || tint.a <= 0) return;
  const float height = float(window_.canvasHeight());
  // SDL wants the top edge measured downwards. On a canvas 720 high, a rectangle at y 100 with
  // height 50 gets 720 - 100 - 50 = 570.
  const SDL_FRect d{dst.x, height - dst.y - dst.h, dst.w, dst.h};
  // Tint, alpha and blend mode stick to the texture, and one cached texture can serve several
  // graphics. They are therefore set on every copy instead of being assumed from the last one.
  SDL_SetTextureColorMod(texture, Byte(tint.r), Byte(tint.g), Byte(tint.b));
  SDL_SetTextureAlphaMod(texture, Byte(tint.a));
  if (at.angle == 0) {
    // Only sprites are ever recorded as opaque, so text and vector textures keep blending. Even an
    // opaque sprite must blend once its tint lets something through.
    const bool blend = tint.a < 1 || !textures_.IsOpaque(texture);
    SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderCopyF(renderer_, texture, source, &d);
    return;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);  // the turned corners are see-through
  if (rotations_) {
    int full_w = 1, full_h = 1;
    SDL_QueryTexture(texture, nullptr, nullptr, &full_w, &full_h);
    const SDL_Rect part = source ? *source : SDL_Rect{0, 0, full_w, full_h};
    const SDL_FPoint pivot{at.pivot.x, height - at.pivot.y};
    // The pivot is passed relative to the destination's top-left corner in screen direction. The
    // angle is negated because flipping the y axis reverses the sense of a turn.
    const auto turned =
        rotations_->Get(texture, part, {d.w, d.h}, {pivot.x - d.x, pivot.y - d.y}, -at.angle);
    // Without a turned texture from the cache, control falls through to the triangles below.
    if (turned.texture) {
      // The turned picture is larger than the upright one, so it is placed by its offset from the
      // pivot and drawn at its own size.
      const SDL_FRect placed{pivot.x + turned.offset.x, pivot.y + turned.offset.y,
                             float(turned.width), float(turned.height)};
      SDL_SetTextureColorMod(turned.texture, Byte(tint.r), Byte(tint.g), Byte(tint.b));
      SDL_SetTextureAlphaMod(turned.texture, Byte(tint.a));
      SDL_RenderCopyF(renderer_, turned.texture, nullptr, &placed);
      return;
    }
  }
  // Turned copies as two textured triangles: the software renderer's rotated copy builds a
  // rotated surface on every call, which is many times slower.
  int tw = 1, th = 1;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  const SDL_Rect whole{0, 0, tw, th};
  const SDL_Rect& src = source ? *source : whole;
  // Geometry takes texture coordinates as fractions of the whole texture: a source at x 32, 64
  // wide, in a texture 128 wide runs from 0.25 to 0.75.
  const float u0 = float(src.x) / float(tw), u1 = float(src.x + src.w) / float(tw);
  const float v0 = float(src.y) / float(th), v1 = float(src.y + src.h) / float(th);
  const SDL_Color colour{Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(tint.a)};
  // Corners from the top-left, clockwise on screen; canvas y grows upwards.
  const Vec2 corners[4] = {{dst.x, dst.y + dst.h},
                           {dst.x + dst.w, dst.y + dst.h},
                           {dst.x + dst.w, dst.y},
                           {dst.x, dst.y}};
  const SDL_FPoint uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    // Rotated in canvas space and only then flipped, so the angle keeps its counter-clockwise
    // meaning. The texture coordinates stay with their corners, which turns the picture along with
    // the shape.
    const Vec2 p = RotateAbout(corners[i], at.pivot, at.angle);
    vertices[i] = {{p.x, height - p.y}, colour, uvs[i]};
  }
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  // The tint travels in the vertex colours here, so the modulation set at the top is put back to
  // neutral.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_RenderGeometry(renderer_, texture, vertices, 4, indices, 6);
}

void UiRenderer::Fill(Rect dst, const Placement& at, Color tint) {
  if (dst.w <= 0 || dst.h <= 0 || tint.a <= 0) return;
  // A fill or geometry rather than a stretched pixel: the software renderer drops a stretched
  // copy whose clipped source would be less than a pixel.
  const float height = float(window_.canvasHeight());
  const SDL_Color colour{Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(tint.a)};
  if (at.angle == 0) {  // upright: a plain fill, much cheaper than triangles in software
    const SDL_FRect d{dst.x, height - dst.y - dst.h, dst.w, dst.h};
    SDL_SetRenderDrawBlendMode(renderer_,
                               colour.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRectF(renderer_, &d);
    return;
  }
  const Vec2 corners[4] = {{dst.x, dst.y},
                           {dst.x + dst.w, dst.y},
                           {dst.x + dst.w, dst.y + dst.h},
                           {dst.x, dst.y + dst.h}};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = at.angle != 0 ? RotateAbout(corners[i], at.pivot, at.angle) : corners[i];
    vertices[i] = {{p.x, height - p.y}, colour, {0, 0}};
  }
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, nullptr, vertices, 4, indices, 6);
}

void UiRenderer::DrawImage(const engine::Image& image, const Placement& at, float alpha) {
  const bool plain = image.sprite.empty();
  SDL_Texture* texture = plain ? nullptr : textures_.Sprite(image.sprite);
  // A named sprite that is missing draws nothing, while an image without a sprite is a plain
  // coloured rectangle.
  if (!plain && !texture) return;
  const Color tint = image.color.WithAlpha(image.color.a * alpha);
  int tw = 1, th = 1;
  if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  Placement shown = at;
  // Only the rectangle shrinks. The pivot stays where the transform has it, so the fitted picture
  // still turns about the same point.
  if (image.preserveAspect && !image.sprite.empty()) shown.rect = FitAspect(at.rect, tw, th);
  // Handled ahead of the linear fills, because its shape is not a rectangle. The texture may be
  // null here, which gives a fill in plain colour.
  if (image.fillMethod == engine::Image::FillMethod::Radial360) {
    DrawRadial(texture, shown, image.fillAmount, tint);
    return;
  }
  const FillPart part = LinearFill(shown.rect, image.fillMethod, image.fillAmount);
  if (plain) {
    Fill(part.rect, shown, tint);
    return;
  }
  // A full picture goes as a null source, which avoids rounding the part to texels.
  if (part.u0 == 0 && part.v0 == 0 && part.u1 == 1 && part.v1 == 1) {
    Copy(texture, nullptr, part.rect, shown, tint);
    return;
  }
  // Source rectangles are whole texels: half of a texture 64 wide is 32. A part of 0.005 would be
  // 0.32 texels, which rounds to 0 and is skipped just below.
  const SDL_Rect source{int(std::lround(part.u0 * tw)), int(std::lround(part.v0 * th)),
                        int(std::lround((part.u1 - part.u0) * tw)),
                        int(std::lround((part.v1 - part.v0) * th))};
  if (source.w <= 0 || source.h <= 0) return;
  Copy(texture, &source, part.rect, shown, tint);
}

void UiRenderer::DrawRadial(SDL_Texture* texture, const Placement& at, float amount, Color tint) {
  const std::vector<Vec2> fan = RadialFillFan(at.rect, amount);
  // Fewer than three points make no triangle, so there is nothing to fill.
  if (fan.size() < 3 || tint.a <= 0) return;
  const float height = float(window_.canvasHeight());
  const SDL_Color colour{Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(tint.a)};
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(fan.size());
  for (Vec2 p : fan) {
    const Vec2 turned = at.angle != 0 ? RotateAbout(p, at.pivot, at.angle) : p;
    // Taken from the point before it is turned, so the picture rotates with the shape. The
    // subtraction flips v: the rectangle's top edge gets 0, the first row of the texture.
    const SDL_FPoint uv{(p.x - at.rect.x) / at.rect.w, 1 - (p.y - at.rect.y) / at.rect.h};
    vertices.push_back({{turned.x, height - turned.y}, colour, uv});
  }
  std::vector<int> indices;
  // Every triangle starts at the fan's first point. Five points give (0,1,2), (0,2,3) and (0,3,4).
  for (int i = 1; i + 1 < int(fan.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
  // Geometry takes its colour from the vertices.
  if (texture) {
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  SDL_RenderGeometry(renderer_, texture, vertices.data(), int(vertices.size()), indices.data(),
                     int(indices.size()));
}

void UiRenderer::DrawText(const engine::Text& text, const Placement& at, float alpha) {
  if (text.color.a * alpha <= 0) return;
  const std::string shown = text.PlainText();
  if (shown.empty()) return;
  const Vec2 size = text.transform().Size();  // unscaled: text wraps at its own width
  const Vec2 anchor = engine::AnchorFraction(text.alignment);
  TextKey key{text.font,
              text.fontSize,
              text.fontStyle,
              shown,
              Rgb(text.color),
              std::max(0, int(size.x)),
              WrappedAlign(anchor.x)};
  // Plain text that equals the raw text means no tags were found, so rich text without tags still
  // takes the cheaper path through a single label.
  if ((text.richText && shown != text.text) || text.lineSpacing != 1) {
    DrawLaidOut(text, key, at, alpha);
    return;
  }
  TextTexture label = texts_.Get(key);
  // The search runs only when the label at the full font size is too large.
  if (text.bestFit && label.texture && (label.width > size.x || label.height > size.y)) {
    // The largest size that fits, by bisection; each size tried stays cached while used.
    int lo = 1, hi = text.fontSize - 1;
    TextTexture best{};
    // Say size 40 is too large and 25 is the largest that fits: 20 fits, 30 does not, 25 fits, 27
    // and 26 do not, and the loop ends with 25 in best.
    while (lo <= hi) {
      key.size = (lo + hi) / 2;
      const TextTexture probe = texts_.Get(key);
      if (probe.width <= size.x && probe.height <= size.y) {
        best = probe;
        lo = key.size + 1;
      } else {
        hi = key.size - 1;
      }
    }
    // If not even size 1 fits, the label at the full size stays.
    if (best.texture) label = best;
  }
  if (!label.texture) return;
  const Vec2 scale = text.transform().LossyScale();
  const float w = label.width * scale.x, h = label.height * scale.y;
  // The anchor shares out the free space: a label 80 wide in a rectangle 200 wide starts 60 in
  // when centred. A label larger than its rectangle makes the free space negative and sticks out,
  // on both sides when centred.
  const Rect block{at.rect.x + (at.rect.w - w) * anchor.x, at.rect.y + (at.rect.h - h) * anchor.y,
                   w, h};
  // White, because the text colour is already part of the key the label was rendered from. Only
  // the alpha is still to be applied.
  Copy(label.texture, nullptr, block, at, Color::White().WithAlpha(text.color.a * alpha));
}

void UiRenderer::DrawLaidOut(const engine::Text& text, const TextKey& base, const Placement& at,
                             float alpha) {
  RunStyle style;
  style.bold =
      text.fontStyle == engine::FontStyle::Bold || text.fontStyle == engine::FontStyle::BoldItalic;
  style.italic = text.fontStyle == engine::FontStyle::Italic ||
                 text.fontStyle == engine::FontStyle::BoldItalic;
  style.color = text.color;
  style.size = text.fontSize;
  // Without rich text the whole string becomes one run in the base style, so line spacing goes
  // through the same layout.
  const auto runs =
      text.richText ? ParseRichText(text.text, style) : std::vector<TextRun>{{text.text, style}};
  const TextLayout layout = LayoutText(texts_, runs, base, base.wrap_width, text.lineSpacing);
  const Vec2 scale = text.transform().LossyScale();
  const Vec2 anchor = engine::AnchorFraction(text.alignment);
  const float block_h = layout.height * scale.y;
  // Lines are placed downwards from here. In a rectangle from 0 to 100, a centred block 40 high
  // has its top at 0 + 60 * 0.5 + 40 = 70 and its bottom at 30.
  float top = at.rect.y + (at.rect.h - block_h) * anchor.y + block_h;  // canvas y of the top
  for (const LaidLine& line : layout.lines) {
    // Each line is aligned by its own width, not by that of the block.
    const float left = at.rect.x + (at.rect.w - line.width * scale.x) * anchor.x;
    for (const LaidPiece& piece : line.pieces) {
      const TextTexture label = texts_.Get(piece.key);
      if (!label.texture) continue;
      const float w = label.width * scale.x, h = label.height * scale.y;
      // A canvas rectangle is given by its lower edge, hence the piece's height is taken off after
      // its distance from the line's top.
      const Rect dst{left + piece.x * scale.x, top - piece.baseline * scale.y - h, w, h};
      Copy(label.texture, nullptr, dst, at, Color::White().WithAlpha(piece.color.a * alpha));
    }
    top -= line.height * scale.y;
  }
}

void UiRenderer::DrawVector(const engine::VectorAnimation& animation, const Placement& at,
                            float alpha) {
  // Rendered at the unscaled size, so that a scale tween does not re-render every frame.
  const Vec2 size = animation.transform().Size();
  const int w = int(std::lround(size.x)), h = int(std::lround(size.y));
  SDL_Texture* frame = vectors_.Frame(animation, w, h);
  if (!frame) return;
  // Stretched to the placed rectangle, which makes up both for the transform's scale and for a
  // frame that was rendered smaller because of the size cap.
  Copy(frame, nullptr, at.rect, at, animation.color.WithAlpha(animation.color.a * alpha));
}

}  // namespace platform::sdl
