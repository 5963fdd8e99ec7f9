// ColorButton: the program's command button. A push button that paints
// itself: a face of its own colour inside a raised edge (a shadow line when
// pressed), a glyph beside the caption, a frame and dotted focus rectangle
// while it is the active button, and an engraved caption when disabled.
//
//   auto* button = new ColorButton(form);
//   button->setText("&Apply");
//   button->SetColor(16768460);                                // light blue
//   button->SetGlyph(EmbeddedImage("glyphs/main_apply.xpm"));  // 36 × 18: 2 images
//   button->SetSpacing(4);
//   QObject::connect(button, &ColorButton::OnClick, form, &Form::ApplyClick);
//
// Connect to OnClick, not to clicked: every click (mouse, space, Enter on the
// active button, Esc on a Cancel button, the access key, click()) runs Click,
// which may close the form or show help instead of running OnClick.
//
// Default and Cancel are this button's own (SetDefault, SetCancel); Qt's
// default and autoDefault are left off, so that Enter and Esc act only as
// described here.
#pragma once

#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <array>
#include <functional>

#include "gui/buttons/button_glyph.h"
#include "gui/widgets/colors.h"

// The form's answer that a click gives (0: none).
constexpr int kModalNone = 0, kModalOk = 1, kModalCancel = 2, kModalAbort = 3, kModalRetry = 4,
              kModalIgnore = 5, kModalYes = 6, kModalNo = 7, kModalAll = 8;

// Where the access key's "&" stands in a button's caption ("&&" is a plain
// "&"), or -1: "E&xit" gives 1, "&&Co" gives -1.
qsizetype AccessKeyIndex(const QString& caption);

class ColorButton : public QPushButton {
  Q_OBJECT
  Q_PROPERTY(bool Cancel READ Cancel WRITE SetCancel)
  Q_PROPERTY(QString Caption READ text WRITE setText)
  Q_PROPERTY(quint32 Color READ Color WRITE SetColor)
  Q_PROPERTY(bool Default READ Default WRITE SetDefault)
  Q_PROPERTY(QImage Glyph READ Glyph WRITE SetGlyph)
  Q_PROPERTY(ColorButtonKind Kind READ Kind WRITE SetKind)
  Q_PROPERTY(GlyphLayout Layout READ Layout WRITE SetLayout)
  Q_PROPERTY(int Margin READ Margin WRITE SetMargin)
  Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
  Q_PROPERTY(int NumGlyphs READ NumGlyphs WRITE SetNumGlyphs)
  Q_PROPERTY(ButtonStyle Style READ Style WRITE SetStyle)
  Q_PROPERTY(int Spacing READ Spacing WRITE SetSpacing)
  // When a form file stores a property: the method that decides it, by name
  // (Qt 6 takes no function in STORED). The other properties are stored when
  // they differ from their defaults.
  Q_CLASSINFO("Stored:Cancel", "IsCustomKind")
  Q_CLASSINFO("Stored:Caption", "CaptionDiffersFromKind")
  Q_CLASSINFO("Stored:Default", "IsCustomKind")
  Q_CLASSINFO("Stored:Glyph", "IsCustomKind")
  Q_CLASSINFO("Stored:ModalResult", "IsCustomKind")
  Q_CLASSINFO("Stored:NumGlyphs", "IsCustomKind")

 public:
  enum ColorButtonKind : quint8 {
    KindCustom,
    KindOk,
    KindCancel,
    KindHelp,
    KindYes,
    KindNo,
    KindClose,
    KindAbort,
    KindRetry,
    KindIgnore,
    KindAll
  };
  Q_ENUM(ColorButtonKind)
  enum ButtonStyle : quint8 { StyleAutoDetect, StyleWin31, StyleNew };
  Q_ENUM(ButtonStyle)

  // Resource names of the kinds' stock glyph strips ("glyphs/<name>.xpm", compiled in),
  // indexed by kind; none for KindCustom.
  static constexpr std::array<const char*, 11> KindResourceNames = {
      nullptr,    "BBCOK",    "BBCCANCEL", "BBCHELP",   "BBCYES", "BBCNO",
      "BBCCLOSE", "BBCABORT", "BBCRETRY",  "BBCIGNORE", "BBCALL"};

  // 75 × 25, a tab stop, face kButtonFaceColor, black caption (the palette's
  // ButtonText, set here), KindCustom, glyph left, spacing 4, margin -1
  // (centred), one glyph image.
  explicit ColorButton(QWidget* parent = nullptr);
  ~ColorButton() override;

  bool Cancel() const { return cancel_; }
  void SetCancel(bool cancel) { cancel_ = cancel; }
  ColorCode Color() const { return face_color_; }
  // A new colour rebuilds the glyph images on it (the glyph is assigned anew,
  // so a standard kind then reads KindCustom).
  void SetColor(ColorCode color);
  bool Default() const { return default_; }
  // The default button shows itself active while no button has the focus.
  void SetDefault(bool value);
  QImage Glyph() const { return glyph_painter_.SourceBitmap(); }
  // Takes a copy of the strip; a strip whose width is an exact multiple of its
  // height sets NumGlyphs to that multiple (1 above 4). Its bottom-left pixel
  // is the transparent colour.
  void SetGlyph(const QImage& glyph);
  // A standard kind reads KindCustom for good once the button no longer matches
  // it (Default, Cancel, ModalResult changed, or Glyph or Color written).
  ColorButtonKind Kind();
  // A standard kind sets Default, Cancel, ModalResult, the stock glyph and an
  // empty caption; KindCustom changes nothing else.
  void SetKind(ColorButtonKind kind);
  GlyphLayout Layout() const { return layout_; }
  void SetLayout(GlyphLayout layout);
  int Margin() const { return margin_; }
  // -1 centres; values below -1 are ignored.
  void SetMargin(int margin);
  int ModalResult() const { return modal_result_; }
  void SetModalResult(int result) { modal_result_ = result; }
  int NumGlyphs() const { return glyph_painter_.ImageCount(); }
  // Above 4 counts as 4; 0 changes nothing.
  void SetNumGlyphs(int count);
  ButtonStyle Style() const { return style_; }
  // Kept for form files; the painting does not depend on it.
  void SetStyle(ButtonStyle style);
  int Spacing() const { return spacing_; }
  // -1 spaces automatically.
  void SetSpacing(int spacing);

  // The storing rules of form files.
  Q_INVOKABLE bool IsCustomKind() { return Kind() == KindCustom; }
  Q_INVOKABLE bool CaptionDiffersFromKind() const;

  // Whether the button shows itself as the active one (frame, focus dots).
  bool ShowsActive() const { return shows_active_; }
  const ButtonGlyph& GlyphPainter() const { return glyph_painter_; }

  // KindHelp: the first widget from this one up whose "HelpContext" property is
  // not 0 has help shown for that number (through ShowHelpContext) and
  // nothing else happens. KindClose on a form: the form is asked to close.
  // Otherwise the form's modal result becomes ModalResult, OnClick runs, and
  // a modal dialog left with a result closes with it.
  // Nothing at all happens while a modal window other than the button's
  // own blocks it (gui/widgets/modal_block.h).
  virtual void Click();

  // The kind's stock strip, loaded once per run and shared; empty when the
  // resource is missing.
  static QImage KindGlyph(ColorButtonKind kind);
  // The kind's caption text; the program carries none, so it is empty.
  static QString KindCaption(ColorButtonKind kind);
  // Shows help for a context number; the program has no help system, so it
  // is unset and a found context does nothing more.
  static inline std::function<void(int context)> ShowHelpContext;

 signals:
  void OnClick();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // The second press of a double click presses the button again, so a
  // double click gives two clicks.
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool hitButton(const QPoint& pos) const override;
  // Shows or stops showing the active look; repaints at once on a change.
  void SetButtonStyle(bool active);

 private:
  // Follows the focus within this button's form.
  void FocusMoved(QWidget* now);
  // The focused button is active, other buttons are not, and the default
  // button is while no button has the focus.
  bool ActiveWhenFocused(const QWidget* focused) const;
  bool CanFocus() const;
  // The upper-case character after "&" in the caption, or none.
  QChar AccessKey() const;

  ColorCode face_color_ = kButtonFaceColor;
  ButtonGlyph glyph_painter_;
  // Whether the focus is in this button's window is watched application-wide.
  QMetaObject::Connection focus_watch_;
  ButtonStyle style_ = StyleAutoDetect;
  ColorButtonKind kind_ = KindCustom;
  GlyphLayout layout_ = GlyphLeft;
  int spacing_ = 4;
  int margin_ = -1;
  bool shows_active_ = false;
  bool glyph_modified_ = false;
  bool default_ = false;
  bool cancel_ = false;
  int modal_result_ = kModalNone;
  QPointer<QWidget> key_window_;  // the window whose keys this button watches
};
