/*
 * Lets screen readers read the text that boxes, drop-down lists and panels show, and edit it in
 * boxes. Each control's class supplies its string through Shown() and the screen rectangle of a
 * character; the shared line class answers text questions from these, with free functions cutting
 * out characters and words. Character places come from a layout that is kept until the text or
 * font changes. Actions and edits ask Blocked() first, so a control behind a modal window stays as
 * it is.
 */
#include "gui/widgets/accessible_controls.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "gui/widgets/drop_down_list.h"
#include "gui/widgets/filtered_box.h"
#include "gui/widgets/modal_block.h"
#include "gui/widgets/panel_label.h"

namespace {

// Where each word of `text` starts: the first at 0 (with any blanks in
// front: "  Miles" is one word), every other at a non-blank after a blank.
std::vector<int> WordStarts(const QString& text) {
  std::vector<int> starts{0};
  bool word_seen = false;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i].isSpace()) continue;
    // word_seen is tested first, so text[i - 1] is not read at i = 0 and the first word adds no
    // second start: "ab  cd" gives 0 and 4.
    if (word_seen && text[i - 1].isSpace()) starts.push_back(i);
    word_seen = true;
  }
  return starts;
}

// The word holding `offset` (0 <= offset < size), as an index into starts.
std::size_t WordIndex(const std::vector<int>& starts, int offset) {
  // Blanks after a word belong to it: with starts 0 and 4, offset 3 gives word 0 and offset 4
  // gives word 1.
  std::size_t index = 0;
  while (index + 1 < starts.size() && starts[index + 1] <= offset) ++index;
  return index;
}

QString Span(const QString& text, int from, int to, int* start, int* end) {
  *start = from;
  *end = to;
  return text.mid(from, to - from);
}

// The answer for an offset outside the text: -1 for both ends tells it from an empty span at a
// valid place.
QString Nothing(int* start, int* end) {
  *start = *end = -1;
  return {};
}

// Callers deal with characters before asking this; a type that is neither character nor word takes
// the whole text as one unit.
bool IsWord(QAccessible::TextBoundaryType type) {
  return type == QAccessible::WordBoundary;
}

// `offset` put between the text's start and its end.
int ClampedOffset(qsizetype size, int offset) {
  return std::clamp(offset, 0, static_cast<int>(size));
}

// The characters from `start` up to `end`, each put into the text; none when
// the end comes before the start. to - from cannot overflow.
struct Range {
  int from;
  int to;
};
// For a text of 5 characters, 3 to 99 becomes 3 to 5, and 4 to 1 becomes the empty range 4 to 4.
Range ClampedRange(qsizetype size, int start, int end) {
  const int from = ClampedOffset(size, start);
  return {from, std::clamp(end, from, static_cast<int>(size))};
}

QString Slice(const QString& text, int start, int end) {
  const Range range = ClampedRange(text.size(), start, end);
  return text.mid(range.from, range.to - range.from);
}

// Counts layouts really made, not those asked for: an unchanged count after a call shows that the
// kept layout served.
int character_layouts_made = 0;

}  // namespace

// ---------------------------------------------------------------------------

int CharacterLayoutsMade() {
  return character_layouts_made;
}

void CharacterPlaces::LayOut(const QString& text, const QFont& font) const {
  // The same text is most often the very string laid out last (a control
  // hands out shared copies of its text), which is told without reading it.
  if (laid_out_ && font == font_ && text.size() == text_.size() &&
      (text.constData() == text_.constData() || text == text_)) {
    return;
  }
  ++character_layouts_made;
  // Holding this copy keeps the string's buffer alive, so an equal address in a later call means
  // the same characters and not a new string in reused memory.
  text_ = text;
  font_ = font;
  laid_out_ = true;
  // One line that never wraps, as a box and a panel draw it.
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  // One edge for each cursor position, the end included, so a text of n characters has n + 1 and
  // At can read the edge after the last character. The zeros stand when no line could be made.
  edges_.assign(static_cast<std::size_t>(text.size()) + 1, 0);
  if (line.isValid()) {
    for (qsizetype i = 0; i <= text.size(); ++i) {
      // Neighbours share a rounded edge, so they neither overlap nor leave a gap: characters 6.6
      // wide get the edges 0, 7 and 13, and so the widths 7 and 6.
      edges_[static_cast<std::size_t>(i)] = qRound(line.cursorToX(static_cast<int>(i)));
    }
  }
  height_ = QFontMetrics(font).height();
}

QRect CharacterPlaces::At(const QString& text, const QFont& font, int offset) const {
  // The end of the text is a valid caret place but holds no character, so it too gives the null
  // rectangle that callers test for.
  if (offset < 0 || offset >= text.size()) return {};
  LayOut(text, font);
  const int before = edges_[static_cast<std::size_t>(offset)];
  const int after = edges_[static_cast<std::size_t>(offset) + 1];
  // In right-to-left text the edge after a character lies to its left: edges 40 and 33 give a left
  // side of 33 and a width of 7.
  return {std::min(before, after), 0, std::abs(after - before), height_};
}

int CharacterPlaces::Width(const QString& text, const QFont& font) const {
  LayOut(text, font);
  // With mixed writing directions the outermost edges need not be the first and last ones. An
  // empty text still has one edge, so both iterators are valid and the width is 0.
  const auto [left, right] = std::minmax_element(edges_.begin(), edges_.end());
  return *right - *left;
}

QString BoundedTextAt(const QString& text, int offset, QAccessible::TextBoundaryType type,
                      int* start, int* end) {
  const int size = static_cast<int>(text.size());
  // -1 stands for the end of the text. Other negative offsets must be resolved by the caller, or
  // they count as outside.
  if (offset == -1) offset = size;
  if (offset < 0 || offset > size) return Nothing(start, end);
  if (type == QAccessible::CharBoundary) {
    return offset < size ? Span(text, offset, offset + 1, start, end)
                         : Span(text, size, size, start, end);
  }
  if (IsWord(type)) {
    // Answered first, because the search below needs at least one character: size - 1 would be -1
    // here.
    if (size == 0) return Span(text, 0, 0, start, end);
    const std::vector<int> starts = WordStarts(text);
    // The end offset counts as part of the last word: in "Miles run", offset 9 is looked up as 8
    // and gives "run", 6 to 9.
    const std::size_t index = WordIndex(starts, std::min(offset, size - 1));
    // A word reaches to the start of the next, so it carries its trailing blank: offset 2 in "Fuel
    // Used" gives "Fuel ", 0 to 5.
    const int to = index + 1 < starts.size() ? starts[index + 1] : size;
    return Span(text, starts[index], to, start, end);
  }
  return Span(text, 0, size, start, end);  // one sentence, paragraph and line
}

QString BoundedTextBefore(const QString& text, int offset, QAccessible::TextBoundaryType type,
                          int* start, int* end) {
  const int size = static_cast<int>(text.size());
  if (offset == -1) offset = size;
  if (offset < 0 || offset > size) return Nothing(start, end);
  if (type == QAccessible::CharBoundary) {
    return offset > 0 ? Span(text, offset - 1, offset, start, end) : Span(text, 0, 0, start, end);
  }
  if (IsWord(type) && size > 0) {
    const std::vector<int> starts = WordStarts(text);
    const std::size_t index = WordIndex(starts, std::min(offset, size - 1));
    // Offset 6 in "Fuel Used 1" lies in word 1 and gives "Fuel ", 0 to 5. The first word has none
    // before it and falls through to the empty span at 0, as does a type that takes the whole
    // text.
    if (index > 0) return Span(text, starts[index - 1], starts[index], start, end);
  }
  return Span(text, 0, 0, start, end);
}

QString BoundedTextAfter(const QString& text, int offset, QAccessible::TextBoundaryType type,
                         int* start, int* end) {
  const int size = static_cast<int>(text.size());
  if (offset == -1) offset = size;
  if (offset < 0 || offset > size) return Nothing(start, end);
  if (type == QAccessible::CharBoundary) {
    // In "abc", offset 1 gives "c", 2 to 3; offset 2 is the last character and gives the empty
    // span at 3.
    return offset + 1 < size ? Span(text, offset + 1, offset + 2, start, end)
                             : Span(text, size, size, start, end);
  }
  if (IsWord(type) && size > 0) {
    const std::vector<int> starts = WordStarts(text);
    const std::size_t index = WordIndex(starts, std::min(offset, size - 1));
    if (index + 1 < starts.size()) {
      // The next word ends where the one after it starts, or at the end of the text: offset 0 in
      // "Fuel Used 1" gives "Used ", 5 to 10.
      const int to = index + 2 < starts.size() ? starts[index + 2] : size;
      return Span(text, starts[index + 1], to, start, end);
    }
  }
  return Span(text, size, size, start, end);
}

// ---------------------------------------------------------------------------

bool ModalAwareAccessible::Blocked() const {
  return BlockedByModal(widget());
}

void ModalAwareAccessible::doAction(const QString& action) {
  // Asked at each action, since a modal window may open or close while a reader holds this
  // interface.
  if (Blocked()) return;
  QAccessibleWidget::doAction(action);
}

// ---------------------------------------------------------------------------

void* AccessibleLine::interface_cast(QAccessible::InterfaceType type) {
  // The cast must come before the pointer turns into void*: the text interface is a separate base
  // with its own address, which the receiver relies on.
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return ModalAwareAccessible::interface_cast(type);
}

QString AccessibleLine::text(int start, int end) const {
  return Slice(Shown(), start, end);
}

int AccessibleLine::characterCount() const {
  return static_cast<int>(Shown().size());
}

int AccessibleLine::offsetAtPoint(const QPoint& point) const {
  // The point is in screen coordinates, as characterRect's result is. The text is laid out at most
  // once for the whole loop while it stays the same; a point beside the characters gives -1.
  for (int offset = 0; offset < characterCount(); ++offset) {
    if (characterRect(offset).contains(point)) return offset;
  }
  return -1;
}

// Reports one run without attributes that covers the whole text, whatever the offset.
QString AccessibleLine::attributes(int, int* start, int* end) const {
  *start = 0;
  *end = characterCount();
  return {};
}

QString AccessibleLine::textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                                         int* end) const {
  return BoundedTextBefore(Shown(), offset, type, start, end);
}

QString AccessibleLine::textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                                     int* end) const {
  return BoundedTextAt(Shown(), offset, type, start, end);
}

QString AccessibleLine::textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                                        int* end) const {
  return BoundedTextAfter(Shown(), offset, type, start, end);
}

// ---------------------------------------------------------------------------

AccessibleBox::AccessibleBox(FilteredBox* box) : AccessibleLine(box, QAccessible::EditableText) {
  // Objects connected to these signals are reported as controlled by the box when a reader asks
  // for its relations.
  addControllingSignal(QStringLiteral("textChanged(const QString&)"));
  addControllingSignal(QStringLiteral("returnPressed()"));
}

FilteredBox* AccessibleBox::Box() const {
  return static_cast<FilteredBox*>(widget());
}

QString AccessibleBox::Shown() const {
  return Box()->text();
}

QAccessible::State AccessibleBox::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  if (Box()->isReadOnly()) {
    state.readOnly = true;
  } else {
    state.editable = true;
  }
  // Set for a read-only box too: its text cannot be changed but can still be selected.
  state.selectableText = true;
  return state;
}

QString AccessibleBox::text(QAccessible::Text kind) const {
  if (kind == QAccessible::Value) return Box()->text();
  return QAccessibleWidget::text(kind);
}

void AccessibleBox::setText(QAccessible::Text kind, const QString& text) {
  if (Blocked()) return;
  if (kind == QAccessible::Value) {
    Box()->setText(text);
    return;
  }
  AccessibleLine::setText(kind, text);
}

void* AccessibleBox::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::EditableTextInterface) {
    // Only the box offers the editing interface; other types go down the chain to the line class,
    // which adds the reading one.
    return static_cast<QAccessibleEditableTextInterface*>(this);
  }
  return AccessibleLine::interface_cast(type);
}

void AccessibleBox::selection(int index, int* start, int* end) const {
  *start = *end = 0;
  // A box has at most one selection, number 0; any other number, or no selection, leaves 0 and 0.
  // With "il" selected in "Miles" the answer is 1 and 3, the end being exclusive.
  if (index != 0 || !Box()->hasSelectedText()) return;
  *start = Box()->selectionStart();
  *end = *start + static_cast<int>(Box()->selectedText().size());
}

int AccessibleBox::selectionCount() const {
  return Box()->hasSelectedText() ? 1 : 0;
}

void AccessibleBox::addSelection(int start, int end) {
  // The box holds a single selection, so adding one replaces what was selected.
  setSelection(0, start, end);
}

void AccessibleBox::removeSelection(int index) {
  if (Blocked()) return;
  if (index == 0) Box()->deselect();
}

// An end before the start selects the same characters with the caret at
// the end given, as the box does for a selection made backwards.
void AccessibleBox::setSelection(int index, int start, int end) {
  if (Blocked() || index != 0) return;
  const qsizetype size = Box()->text().size();
  const int from = ClampedOffset(size, start);
  // The ends are clamped separately, as ClampedRange would empty a backward selection. In a text
  // of 5 characters, start 4 and end 1 give setSelection(4, -3), with the caret at 1.
  Box()->setSelection(from, ClampedOffset(size, end) - from);
}

int AccessibleBox::cursorPosition() const {
  return Box()->cursorPosition();
}

void AccessibleBox::setCursorPosition(int position) {
  if (Blocked()) return;
  Box()->setCursorPosition(ClampedOffset(Box()->text().size(), position));
}

// The box draws its text from the left of its contents, two pixels in, in
// one line centred on its height; the boxes are wide enough for what they
// take, so it never scrolls.
QRect AccessibleBox::characterRect(int offset) const {
  // Outside the text: nothing, before any of the work below.
  const QRect place = places_.At(Box()->text(), Box()->font(), offset);
  if (place.isNull()) return {};
  // Describes the box to its style as it stands now; the frame width and rectangle set here decide
  // where the style puts the contents.
  QStyleOptionFrame option;
  option.initFrom(Box());
  option.rect = Box()->contentsRect();
  option.lineWidth = Box()->hasFrame()
                         ? Box()->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, Box())
                         : 0;
  const QRect contents =
      Box()->style()->subElementRect(QStyle::SE_LineEditContents, &option, Box()) -
      Box()->textMargins();
  // The + 1 puts an odd spare pixel above the text: contents 20 high from top 3 with text 15 high
  // give 3 + 6 / 2 = 6.
  const QPoint local(contents.left() + 2 + place.left(),
                     contents.top() + (contents.height() - place.height() + 1) / 2);
  return QRect(Box()->mapToGlobal(local), place.size());
}

void AccessibleBox::scrollToSubstring(int start, int end) {
  if (Blocked()) return;
  // The order matters: the second call decides where the caret stays, which is at the start of the
  // stretch.
  setCursorPosition(end);
  setCursorPosition(start);
}

QString AccessibleBox::textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                                        int* end) const {
  // -2 stands for the caret. It is resolved here and in the two methods below because only the box
  // has a caret; the shared functions would take -2 as outside the text.
  if (offset == -2) offset = cursorPosition();
  return AccessibleLine::textBeforeOffset(offset, type, start, end);
}

QString AccessibleBox::textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                                    int* end) const {
  if (offset == -2) offset = cursorPosition();
  return AccessibleLine::textAtOffset(offset, type, start, end);
}

QString AccessibleBox::textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                                       int* end) const {
  if (offset == -2) offset = cursorPosition();
  return AccessibleLine::textAfterOffset(offset, type, start, end);
}

// The one step behind deleting, inserting and replacing: a deletion passes no new text, an
// insertion an empty range. Callers check Blocked() before coming here.
void AccessibleBox::Edit(int start, int end, const QString& inserted) {
  QString text = Box()->text();
  const Range range = ClampedRange(text.size(), start, end);
  const qsizetype kept = text.size() - (range.to - range.from);
  // Keeps the result within the box's limit by cutting the new text, not the old. With limit 6,
  // replacing 1 to 3 of "12345" by "9999" keeps 3 characters, has room for 3 and gives "199945".
  // The floor of 0 covers a text already over the limit.
  const qsizetype room = std::max<qsizetype>(0, Box()->maxLength() - kept);
  const qsizetype taken = std::min(room, inserted.size());
  // With nothing to remove and nothing that fits, the box is not touched.
  if (range.to == range.from && taken == 0) return;
  text.replace(range.from, range.to - range.from, inserted.constData(), taken);
  // Set in one call, so the box does not pass through a text with the old part gone and the new
  // one still to come.
  Box()->setText(text);
}

void AccessibleBox::deleteText(int start, int end) {
  if (Blocked()) return;
  Edit(start, end, QString());
}

void AccessibleBox::insertText(int offset, const QString& text) {
  if (Blocked()) return;
  Edit(offset, offset, text);
}

void AccessibleBox::replaceText(int start, int end, const QString& text) {
  if (Blocked()) return;
  Edit(start, end, text);
}

// ---------------------------------------------------------------------------

AccessibleList::AccessibleList(DropDownList* list) : AccessibleLine(list, QAccessible::ComboBox) {}

QString AccessibleList::Shown() const {
  return static_cast<const DropDownList*>(widget())->currentText();
}

QAccessible::State AccessibleList::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  const auto* list = static_cast<const DropDownList*>(widget());
  state.expandable = true;
  // The open list's window: the list it holds is still visible as that
  // window hides.
  const bool open = list->view() != nullptr && list->view()->window()->isVisible();
  // Exactly one of the two flags is set, so a reader can tell a closed list from one that cannot
  // open.
  state.expanded = open;
  state.collapsed = !open;
  return state;
}

QString AccessibleList::text(QAccessible::Text kind) const {
  if (kind == QAccessible::Value) return Shown();
  // The caption it was named after; Qt would give the selected item.
  if (kind == QAccessible::Name) return widget()->accessibleName();
  return QAccessibleWidget::text(kind);
}

// The open list, as Qt's combo boxes give it.
int AccessibleList::childCount() const {
  return static_cast<const DropDownList*>(widget())->view() != nullptr ? 1 : 0;
}

QAccessibleInterface* AccessibleList::child(int index) const {
  QAbstractItemView* view = static_cast<const DropDownList*>(widget())->view();
  if (index != 0 || view == nullptr) return nullptr;
  return QAccessible::queryAccessibleInterface(view);
}

int AccessibleList::indexOfChild(const QAccessibleInterface* candidate) const {
  // Comparing pointers works because Qt keeps one interface for an object and hands out the same
  // one at each query.
  return candidate != nullptr && candidate == child(0) ? 0 : -1;
}

// The item is drawn in the field left of the arrow: the style's edit field.
QRect AccessibleList::characterRect(int offset) const {
  const auto* list = static_cast<const DropDownList*>(widget());
  const QRect place = places_.At(Shown(), list->font(), offset);
  if (place.isNull()) return {};
  QStyleOptionComboBox option;
  option.initFrom(list);
  // The style may place the field differently for a combo box that can be typed in.
  option.editable = false;
  const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, list);
  // Centred without the box's extra pixel, so an odd spare pixel falls below the text: a field 20
  // high with text 15 high leaves 2 above.
  const QPoint local(field.left() + place.left(),
                     field.top() + (field.height() - place.height()) / 2);
  return QRect(list->mapToGlobal(local), place.size());
}

// ---------------------------------------------------------------------------

AccessiblePanel::AccessiblePanel(PanelLabel* panel)
    : AccessibleLine(panel, QAccessible::StaticText) {}

QString AccessiblePanel::Shown() const {
  return static_cast<const QLabel*>(widget())->text();
}

QStringList AccessiblePanel::actionNames() const {
  QStringList names = AccessibleLine::actionNames();
  // The copy action is listed only while the panel offers it, so the list can differ from one call
  // to the next.
  if (static_cast<const PanelLabel*>(widget())->OffersCopy()) {
    names << PanelLabel::CopyActionName();
  }
  return names;
}

void AccessiblePanel::doAction(const QString& action) {
  auto* panel = static_cast<PanelLabel*>(widget());
  // Asked again because a reader may use a name from an earlier list. If copying is no longer
  // offered, the name goes on to the base class.
  if (action == PanelLabel::CopyActionName() && panel->OffersCopy()) {
    if (!Blocked()) panel->Copy();
    // Returns when blocked as well: the action is then dropped, not passed on.
    return;
  }
  AccessibleLine::doAction(action);
}

QString AccessiblePanel::text(QAccessible::Text kind) const {
  if (kind == QAccessible::Value) return Shown();
  // A figure panel has no name of its own: a reader names a label by its
  // name alone, and would then never read the figure; the caption that
  // labels it names it. A panel of text alone (a message's line) is named
  // by its text, as a label is.
  if (kind == QAccessible::Name) return widget()->accessibleName().isEmpty() ? Shown() : QString();
  return QAccessibleWidget::text(kind);
}

// The figure is drawn centred in the panel's contents.
QPoint AccessiblePanel::TextOrigin(const QString& shown) const {
  const QFont& font = widget()->font();
  const QRect contents = widget()->contentsRect();
  // characterRect has just laid out this text in this font, so the kept layout serves again. A
  // figure 37 wide in contents 100 wide starts 31 from their left.
  const int width = places_.Width(shown, font);
  return {contents.left() + (contents.width() - width) / 2,
          contents.top() + (contents.height() - QFontMetrics(font).height()) / 2};
}

QRect AccessiblePanel::characterRect(int offset) const {
  const QString shown = Shown();
  const QRect place = places_.At(shown, widget()->font(), offset);
  if (place.isNull()) return {};
  // The place is relative to the text's top-left corner: with that corner at (500, 300) on the
  // screen, a character at x 14 starts at 514.
  return place.translated(widget()->mapToGlobal(TextOrigin(shown)));
}
