#include "gui/buttons/color_button.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <optional>
#include <string>

#include "gui/app/embedded_pictures.h"
#include "gui/buttons/accessible_button.h"
#include "gui/widgets/modal_block.h"

namespace {

using Kind = ColorButton::ColorButtonKind;

constexpr std::array<int, 11> kKindModalResults = {
    kModalNone, kModalOk,    kModalCancel, kModalNone,   kModalYes, kModalNo,
    kModalNone, kModalAbort, kModalRetry,  kModalIgnore, kModalAll};

bool IsDefaultKind(Kind kind) {
  return kind == ColorButton::KindOk || kind == ColorButton::KindYes;
}
bool IsCancelKind(Kind kind) {
  return kind == ColorButton::KindCancel || kind == ColorButton::KindNo;
}

void Fill(QPainter& canvas, int x, int y, int width, int height, ColorCode color) {
  canvas.fillRect(x, y, width, height, QColor::fromRgb(ColorToRGB(color)));
}

// One-pixel lines along the top and left of `r`, the far corners left out.
void TopLeftLines(QPainter& canvas, QRect r, ColorCode color) {
  Fill(canvas, r.x(), r.y(), r.width() - 1, 1, color);
  Fill(canvas, r.x(), r.y(), 1, r.height() - 1, color);
}

// One-pixel lines along the bottom and right of `r`, corners included.
void BottomRightLines(QPainter& canvas, QRect r, ColorCode color) {
  Fill(canvas, r.x(), r.y() + r.height() - 1, r.width(), 1, color);
  Fill(canvas, r.x() + r.width() - 1, r.y(), 1, r.height(), color);
}

void Outline(QPainter& canvas, QRect r, ColorCode color) {
  TopLeftLines(canvas, r, color);
  BottomRightLines(canvas, r, color);
}

// The two-pixel raised edge: 3-D light over dark shadow outside, highlight
// over shadow inside. Returns the rectangle inside it.
QRect RaisedEdge(QPainter& canvas, QRect r) {
  TopLeftLines(canvas, r, kLightColor);
  BottomRightLines(canvas, r, kDarkShadowColor);
  r.adjust(1, 1, -1, -1);
  TopLeftLines(canvas, r, kButtonHighlightColor);
  BottomRightLines(canvas, r, kButtonShadowColor);
  return r.adjusted(1, 1, -1, -1);
}

// A dotted rectangle that inverts every other pixel of its outline.
void FocusDots(QPainter& canvas, QRect r) {
  canvas.save();
  canvas.setCompositionMode(QPainter::CompositionMode_Difference);
  const int right = r.x() + r.width() - 1, bottom = r.y() + r.height() - 1;
  auto dot = [&](int x, int y) {
    if ((x + y) % 2 == 0) canvas.fillRect(x, y, 1, 1, Qt::white);
  };
  for (int x = r.x(); x <= right; ++x) {
    dot(x, r.y());
    if (bottom != r.y()) dot(x, bottom);
  }
  for (int y = r.y() + 1; y < bottom; ++y) {
    dot(r.x(), y);
    if (right != r.x()) dot(right, y);
  }
  canvas.restore();
}

}  // namespace

ColorButton::ColorButton(QWidget* parent) : QPushButton(parent) {
  InstallCommandButtonAccessible();
  resize(75, 25);
  setFocusPolicy(Qt::StrongFocus);
  setAutoDefault(false);
  // The face is the button's own colour, never the palette's: so is the
  // caption's, or a dark palette would write white on the light face.
  QPalette caption = palette();
  caption.setColor(QPalette::ButtonText, QColor::fromRgb(ColorToRGB(kBlackColor)));
  setPalette(caption);
  glyph_painter_.OnSourceChange = [this] { update(); };
  connect(this, &QAbstractButton::clicked, this, [this] { Click(); });
  focus_watch_ = connect(qApp, &QApplication::focusChanged, this,
                         [this](QWidget*, QWidget* now) { FocusMoved(now); });
}

// A button destroyed with the focus in it moves the focus on from the base
// class's destructor, when it is no longer a ColorButton: it stops watching first.
ColorButton::~ColorButton() {
  disconnect(focus_watch_);
}

void ColorButton::SetColor(ColorCode color) {
  if (color == face_color_) return;
  face_color_ = color;
  SetGlyph(Glyph());
}

void ColorButton::SetDefault(bool value) {
  if (value == default_) return;
  default_ = value;
  // The form announces its focused control again, so the active look follows.
  if (parentWidget() != nullptr) SetButtonStyle(ActiveWhenFocused(window()->focusWidget()));
}

void ColorButton::SetGlyph(const QImage& glyph) {
  glyph_painter_.AssignSource(glyph);
  glyph_modified_ = true;
  update();
}

ColorButton::ColorButtonKind ColorButton::Kind() {
  if (kind_ != KindCustom && (default_ != IsDefaultKind(kind_) || cancel_ != IsCancelKind(kind_) ||
                              modal_result_ != kKindModalResults[kind_] || glyph_modified_)) {
    kind_ = KindCustom;
  }
  return kind_;
}

void ColorButton::SetKind(ColorButtonKind kind) {
  if (kind == kind_) return;
  if (kind != KindCustom) {
    SetDefault(IsDefaultKind(kind));
    cancel_ = IsCancelKind(kind);
    setText(KindCaption(kind));
    modal_result_ = kKindModalResults[kind];
    glyph_painter_.AssignSource(KindGlyph(kind));
    SetNumGlyphs(2);
    glyph_modified_ = false;
  }
  kind_ = kind;
  update();
}

void ColorButton::SetLayout(GlyphLayout layout) {
  if (layout == layout_) return;
  layout_ = layout;
  update();
}

void ColorButton::SetMargin(int margin) {
  if (margin == margin_ || margin < -1) return;
  margin_ = margin;
  update();
}

void ColorButton::SetNumGlyphs(int count) {
  if (count > 4) count = 4;
  if (count == glyph_painter_.ImageCount()) return;
  glyph_painter_.SetImageCount(count);
  update();
}

void ColorButton::SetStyle(ButtonStyle style) {
  if (style == style_) return;
  style_ = style;
  update();
}

void ColorButton::SetSpacing(int spacing) {
  if (spacing == spacing_) return;
  spacing_ = spacing;
  update();
}

bool ColorButton::CaptionDiffersFromKind() const {
  return text() != KindCaption(kind_);
}

void ColorButton::Click() {
  // A click that reaches a button behind a modal dialog (click() called
  // from outside, an input event sent to it) does nothing, as a mouse
  // click there does.
  if (BlockedByModal(this)) return;
  if (kind_ == KindHelp) {
    for (QWidget* w = this; w != nullptr; w = w->parentWidget()) {
      const int context = w->property("HelpContext").toInt();
      if (context == 0) continue;
      if (ShowHelpContext) ShowHelpContext(context);
      return;
    }
  }
  if (kind_ == KindClose && parentWidget() != nullptr) {
    window()->close();
    return;
  }
  // A modal dialog closes with the result it is left with, as its event
  // loop would after the handler.
  QPointer<QDialog> dialog = parentWidget() != nullptr ? qobject_cast<QDialog*>(window()) : nullptr;
  if (dialog) dialog->setResult(modal_result_);
  emit OnClick();
  if (dialog && dialog->isVisible() && dialog->isModal() && dialog->result() != kModalNone) {
    dialog->done(dialog->result());
  }
}

QImage ColorButton::KindGlyph(ColorButtonKind kind) {
  static std::array<std::optional<QImage>, 11> kind_glyphs;
  std::optional<QImage>& glyph = kind_glyphs[kind];
  if (!glyph) {
    const char* name = KindResourceNames[kind];
    glyph = name == nullptr ? QImage() : EmbeddedImage(std::string("glyphs/") + name + ".xpm");
  }
  return *glyph;
}

QString ColorButton::KindCaption(ColorButtonKind) {
  return {};
}

void ColorButton::paintEvent(QPaintEvent*) {
  QPainter canvas(this);
  const QRect client = rect();
  QRect r = client;
  const bool down = isDown();
  const GlyphState state = !isEnabled() ? GlyphDisabled : down ? GlyphDown : GlyphUp;

  if (hasFocus() || shows_active_) {
    Outline(canvas, r, kWindowFrameColor);
    r.adjust(1, 1, -1, -1);
  }
  if (down) {
    Fill(canvas, r.x(), r.y(), r.width(), r.height(), face_color_);
    Outline(canvas, r, kButtonShadowColor);
  } else {
    r = RaisedEdge(canvas, r);
    Fill(canvas, r.x(), r.y(), r.width(), r.height(), face_color_);
  }
  r.adjust(1, 1, -1, -1);
  if (shows_active_) r = client.adjusted(1, 1, -1, -1);

  canvas.setFont(font());
  canvas.setPen(palette().color(QPalette::ButtonText));
  if (down) r.translate(1, 1);
  QRect text_bounds;
  glyph_painter_.PaintContent(canvas, r, text_bounds, face_color_, state, spacing_, margin_,
                              layout_, text());

  if (shows_active_) FocusDots(canvas, client.adjusted(4, 4, -4, -4));
}

void ColorButton::changeEvent(QEvent* event) {
  QPushButton::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::EnabledChange) update();
}

void ColorButton::showEvent(QShowEvent* event) {
  QPushButton::showEvent(event);
  // Enter, Esc and the access key reach the window when the focused control
  // leaves them; the button watches its window for them.
  if (key_window_ == window()) return;
  if (key_window_) key_window_->removeEventFilter(this);
  key_window_ = window();
  if (key_window_ != this) key_window_->installEventFilter(this);
}

bool ColorButton::eventFilter(QObject* watched, QEvent* event) {
  if (watched != key_window_ || event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const Qt::KeyboardModifiers held =
      key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  bool clicks = false;
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      clicks = held == Qt::NoModifier && shows_active_;
      break;
    case Qt::Key_Escape:
      clicks = held == Qt::NoModifier && cancel_;
      break;
    default: {
      // The access key typed while a button, which takes no characters, has
      // the focus (with Alt it is a shortcut anywhere in the window).
      const QString typed = key->text();
      clicks = (held & (Qt::ControlModifier | Qt::AltModifier)) == 0 && typed.size() == 1 &&
               !AccessKey().isNull() && typed[0].toUpper() == AccessKey() &&
               qobject_cast<QAbstractButton*>(QApplication::focusWidget()) != nullptr;
    }
  }
  if (!clicks || !CanFocus()) return false;
  click();
  return true;
}

void ColorButton::mouseDoubleClickEvent(QMouseEvent* event) {
  mousePressEvent(event);
}

bool ColorButton::hitButton(const QPoint& pos) const {
  return rect().contains(pos);
}

void ColorButton::SetButtonStyle(bool active) {
  if (active == shows_active_) return;
  shows_active_ = active;
  repaint();
}

void ColorButton::FocusMoved(QWidget* now) {
  if (now == nullptr || parentWidget() == nullptr || now->window() != window()) return;
  SetButtonStyle(ActiveWhenFocused(now));
}

bool ColorButton::ActiveWhenFocused(const QWidget* focused) const {
  if (focused == this) return true;
  if (qobject_cast<const QPushButton*>(focused) != nullptr) return false;
  return default_;
}

bool ColorButton::CanFocus() const {
  return isVisible() && isEnabled();
}

QChar ColorButton::AccessKey() const {
  const QString caption = text();
  const qsizetype index = AccessKeyIndex(caption);
  return index == -1 ? QChar() : caption[index + 1].toUpper();
}

qsizetype AccessKeyIndex(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] != u'&') return i;
    ++i;
  }
  return -1;
}
