// What screen readers get of the program's boxes, lists and panels, over the
// accessibility bus. Qt's own interfaces fall short for a reader:
//
//  - a line edit reports a text-attribute run of no characters at each
//    offset, and a reader that walks the runs (Orca does, to split the line
//    by language) loses the last character: "0300" is spoken "030", "0"
//    not at all. Its word and character look-ups at the end of the text
//    never return, and the program stops answering the reader;
//  - a combo box on Linux is named by its selected item, not its caption;
//  - a label is read by its name, so a panel named after its caption never
//    gives its figure, and with no character positions a flat review
//    cannot place its text.
//
// These interfaces give each box one run over its whole text and bounded
// look-ups, each list its caption as its name and its item as its text, and
// each panel its figure as its text with the places of its characters and,
// when it shows a figure, no name of its own: its caption, which labels it,
// names it.
//
// None of them acts for a reader while a modal window blocks its control
// (modal_block.h): a focus request, a text set or an edit does nothing
// there, as a mouse click does nothing.
//
// A reader may ask with any offsets at all (AT-SPI passes them on as they
// come, 2^31 - 1 for "to the end" among them), and every answer stays
// within the text, in arithmetic that cannot overflow: a range runs from
// its start to its end, each put between 0 and the text's length, and
// holds nothing when its end comes before its start; a caret goes to the
// nearer end; a look-up by boundary outside the text answers nothing, at
// no place. Editing never pads the text to reach an offset. A character's place costs the
// same at any offset: the text is laid out once for each text and font,
// and an offset outside the text answers an empty rectangle at once.
#pragma once

#include <QAccessibleWidget>
#include <QFont>
#include <QString>
#include <QStringList>
#include <vector>

class DropDownList;
class FilteredBox;
class PanelLabel;

// A widget's interface whose actions (the focus request, and any a
// subclass adds through doAction) do nothing while a modal window blocks
// the widget.
class ModalAwareAccessible : public QAccessibleWidget {
 public:
  using QAccessibleWidget::QAccessibleWidget;
  void doAction(const QString& action) override;

 protected:
  bool Blocked() const;
};

// The places of a single line's characters in a font, from the line's left
// edge: the line is laid out once for each text and font it is asked
// about, so a reader asking for every character's place costs one layout,
// not one for each character.
class CharacterPlaces {
 public:
  // The character at `offset`, across from the line's left edge and one
  // line high from its top; a null QRect() outside the text, without
  // laying anything out.
  QRect At(const QString& text, const QFont& font, int offset) const;
  // The whole line's width.
  int Width(const QString& text, const QFont& font) const;

 private:
  void LayOut(const QString& text, const QFont& font) const;

  mutable QString text_;
  mutable QFont font_;
  mutable bool laid_out_ = false;
  mutable std::vector<int> edges_;  // the caret's x before each character and after the last
  mutable int height_ = 0;
};

// How many times the process has laid out a control's text for the places
// of its characters: tests count it to see that look-ups do not.
int CharacterLayoutsMade();

// A control that shows one line of text, read only for a reader: the text
// (Shown), its bounded look-ups, one attribute run over it, and no
// selection or caret of its own. Each control says where its characters
// stand (characterRect); a point is found among them.
class AccessibleLine : public ModalAwareAccessible, public QAccessibleTextInterface {
 public:
  using ModalAwareAccessible::ModalAwareAccessible;
  using ModalAwareAccessible::text;
  void* interface_cast(QAccessible::InterfaceType type) override;

  QString text(int start, int end) const override;
  int characterCount() const override;
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int, int) override {}
  // One run over the whole text, with no attributes: nothing in a control
  // changes font, colour or language part-way.
  QString attributes(int offset, int* start, int* end) const override;
  // The same look-ups for every control: Qt's own give the word before the
  // end of a text as its last word.
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                           int* end) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                       int* end) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                          int* end) const override;

 protected:
  // The text as the control shows it.
  virtual QString Shown() const = 0;

  CharacterPlaces places_;
};

// A box's text, its selection and caret, and its editing. Editing keeps to
// the box's maximum length as typing and pasting do: what is inserted is
// cut to the room left, and the text already there stays. A reader's edit
// does not go through the key filter, which sees keys only.
class AccessibleBox : public AccessibleLine, public QAccessibleEditableTextInterface {
 public:
  explicit AccessibleBox(FilteredBox* box);

  QAccessible::State state() const override;
  QString text(QAccessible::Text kind) const override;
  void setText(QAccessible::Text kind, const QString& text) override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  // QAccessibleTextInterface: a box's own selection and caret.
  using AccessibleLine::text;
  void selection(int index, int* start, int* end) const override;
  int selectionCount() const override;
  void addSelection(int start, int end) override;
  void removeSelection(int index) override;
  void setSelection(int index, int start, int end) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QRect characterRect(int offset) const override;
  void scrollToSubstring(int start, int end) override;
  // An offset of -2 is the caret's.
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                           int* end) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                       int* end) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                          int* end) const override;

  // QAccessibleEditableTextInterface
  void deleteText(int start, int end) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int start, int end, const QString& text) override;

 protected:
  QString Shown() const override;

 private:
  FilteredBox* Box() const;
  // Replaces the characters from start to end with as much of `inserted`
  // as the box has room for.
  void Edit(int start, int end, const QString& inserted);
};

// A list: named by its caption, its selected item as its value and text.
class AccessibleList : public AccessibleLine {
 public:
  explicit AccessibleList(DropDownList* list);

  QAccessible::State state() const override;
  QString text(QAccessible::Text kind) const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;

  using AccessibleLine::text;
  QRect characterRect(int offset) const override;

 protected:
  QString Shown() const override;
};

// A panel: its figure as its text, read only; a panel that offers Copy
// has the action "Copy" (PanelLabel::Copy), which a modal window blocks.
class AccessiblePanel : public AccessibleLine {
 public:
  explicit AccessiblePanel(PanelLabel* panel);

  QStringList actionNames() const override;
  void doAction(const QString& action) override;

  QString text(QAccessible::Text kind) const override;
  using AccessibleLine::text;
  QRect characterRect(int offset) const override;

 protected:
  QString Shown() const override;

 private:
  // Where the text starts in the panel.
  QPoint TextOrigin(const QString& shown) const;
};

// The look-ups of a single-line text, bounded at both ends: characters,
// words (each from its first character to the next word's), and the line.
// Past the end a character look-up gives nothing and a word look-up the
// last word.
//
//   BoundedTextAt("Mazda Bongo", 3, Word)  == "Mazda " (0 to 6)
//   BoundedTextAt("0300", 4, Char)         == ""       (4 to 4)
QString BoundedTextAt(const QString& text, int offset, QAccessible::TextBoundaryType type,
                      int* start, int* end);
QString BoundedTextBefore(const QString& text, int offset, QAccessible::TextBoundaryType type,
                          int* start, int* end);
QString BoundedTextAfter(const QString& text, int offset, QAccessible::TextBoundaryType type,
                         int* start, int* end);
