/*
 * Works on controls through plain QWidget pointers, choosing by run-time class, and implements the
 * derived widgets' painting, key handling and accessibility. SetAccessibleRole() and the
 * PanelLabel constructor install one accessibility factory; Qt then calls ProgramAccessible(),
 * which picks a widget's interface from its class or from the role stored on it as a property. A
 * key press in a FilteredBox goes through TypedCharacter(), then the handler if one is set, then
 * QLineEdit unless the handler discards it.
 */
#include "gui/widgets/widgets.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QStyleOptionComboBox>

#include "gui/app/resource_image.h"

std::string ControlText(const QWidget* control) {
  if (auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text().toStdString();
  if (auto* label = qobject_cast<const QLabel*>(control)) return label->text().toStdString();
  if (auto* list = qobject_cast<const QComboBox*>(control))
    return list->currentText().toStdString();
  return {};
}

// Text set here does not pass a FilteredBox's handler, and a list is left as it is.
void SetControlText(QWidget* control, std::string_view text) {
  const QString value = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setText(value);
  if (auto* label = qobject_cast<QLabel*>(control)) label->setText(value);
}

int ControlItemIndex(const QWidget* list) {
  auto* box = qobject_cast<const QComboBox*>(list);
  return box != nullptr ? box->currentIndex() : -1;
}

void SetControlItemIndex(QWidget* list, int index) {
  // DropDownList has no Q_OBJECT macro, so qobject_cast does not work for it. A plain QComboBox is
  // ignored here, although ControlItemIndex() reads one.
  if (auto* box = dynamic_cast<DropDownList*>(list)) box->SetItemIndex(index);
}

void FocusControl(QWidget* control) {
  control->setFocus(Qt::OtherFocusReason);
}

QColor ColorOf(std::uint32_t bgr) {
  // Red is the low byte: 16773352 is 0xFFF0E8, which gives red 232, green 240 and blue 255. The
  // top byte is dropped.
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

void Place(QWidget* widget, QRect geometry) {
  widget->setGeometry(geometry);
}

void PlaceAutoSized(QLabel* label, QRect geometry, Qt::Alignment align) {
  const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 1;
  if (needed > geometry.width()) {
    if (align & Qt::AlignRight) {
      // With left 10, width 50 and needed 70, right() is 59, so left becomes 59 + 1 - 70 = -10 and
      // the width 70.
      geometry.setLeft(geometry.right() + 1 - needed);
    } else {
      geometry.setWidth(needed);
    }
  }
  label->setGeometry(geometry);
}

void SetBackground(QWidget* widget, ColorPair colors) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, ColorOf(colors.background));
  palette.setColor(QPalette::WindowText, ColorOf(colors.text));
  widget->setPalette(palette);
  // Qt does not fill a plain child widget's background unless asked, so the Window colour would
  // not show.
  widget->setAutoFillBackground(true);
}

void SetBoxColors(QLineEdit* box, ColorPair colors) {
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, ColorOf(colors.background));
  palette.setColor(QPalette::Text, ColorOf(colors.text));
  box->setPalette(palette);
}

void NameAfterCaption(QWidget* control, const char* caption,
                      const std::map<QString, QLabel*>& captions) {
  const QString text = QString::fromUtf8(caption);
  control->setAccessibleName(text.trimmed());
  // The search uses the untrimmed caption, so the map's keys must keep their blanks. A caption not
  // found still leaves the control named.
  const auto label = captions.find(text);
  if (label == captions.end()) return;
  // On Linux a list's own name is its selected item: screen readers name it
  // by its label alone, so a list takes the label from a box beside it.
  if (label->second->buddy() == nullptr || qobject_cast<QComboBox*>(control) != nullptr) {
    // The order of calls does not matter to a box and a list sharing a caption: a list coming
    // second replaces the box, a box coming second finds the buddy taken.
    label->second->setBuddy(control);
  }
}

namespace {
constexpr const char* kAccessibleRoleProperty = "tovyAccessibleRole";

// A panel reads as static text named by its caption, whose text (through the
// text interface) is the figure it shows: read-only, no cursor, no selection.
class AccessiblePanel : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit AccessiblePanel(QLabel* panel) : QAccessibleWidget(panel, QAccessible::StaticText) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return Shown();
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) return Shown();
    return QAccessibleWidget::text(kind);
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast picks the text interface's part of the object: with two base classes, a bare this
    // turned into void* would point at the other part.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // The end is exclusive and mid() takes a length: 1 to 4 of "36.37" is mid(1, 3), "6.3".
  QString text(int start, int end) const override { return Shown().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(Shown().size()); }
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

 private:
  QString Shown() const { return static_cast<const QLabel*>(widget())->text(); }
};

// Returning null leaves the choice of interface to Qt. The panel test comes before the role
// property, so a role set on a PanelLabel has no effect.
QAccessibleInterface* ProgramAccessible(const QString&, QObject* object) {
  if (!object->isWidgetType()) return nullptr;
  if (auto* panel = dynamic_cast<PanelLabel*>(object)) return new AccessiblePanel(panel);
  const QVariant role = object->property(kAccessibleRoleProperty);
  if (!role.isValid()) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object),
                               static_cast<QAccessible::Role>(role.toInt()));
}

void InstallAccessibleFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(ProgramAccessible);
    return true;
  }();
  (void)installed;
}
}  // namespace

void SetAccessibleRole(QWidget* window, QAccessible::Role role) {
  InstallAccessibleFactory();
  // ProgramAccessible() reads this when it makes the interface; one already made keeps the role it
  // has.
  window->setProperty(kAccessibleRoleProperty, static_cast<int>(role));
}

PanelLabel::PanelLabel(QWidget* parent, ColorPair colors) : QLabel(parent) {
  InstallAccessibleFactory();
  // Keeps a caption that contains tags from being drawn as rich text, so text() matches what is
  // shown.
  setTextFormat(Qt::PlainText);
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(1);
  setAlignment(Qt::AlignCenter);
  SetBackground(this, colors);
}

Bevel::Bevel(QWidget* parent, Shape shape, bool raised)
    : QWidget(parent), shape_(shape), raised_(raised) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Bevel::paintEvent(QPaintEvent*) {
  // An etched line is a dark line with a light one beside it.
  QPainter painter(this);
  const QColor dark = raised_ ? QColor(Qt::white) : QColor(128, 128, 128);
  const QColor light = raised_ ? QColor(128, 128, 128) : QColor(Qt::white);
  const int w = width(), h = height();
  switch (shape_) {
    case Shape::Frame:
      painter.setPen(dark);
      // A 1-pixel pen makes drawRect() cover one pixel more than the size given: at w = 10 the
      // right edge falls on column 8, leaving 9 for the outer light line, while the inner one
      // stops at 7.
      painter.drawRect(0, 0, w - 2, h - 2);
      painter.setPen(light);
      painter.drawLine(1, 1, w - 3, 1);
      painter.drawLine(1, 1, 1, h - 3);
      painter.drawLine(0, h - 1, w - 1, h - 1);
      painter.drawLine(w - 1, 0, w - 1, h - 1);
      break;
    case Shape::LeftLine:
      painter.setPen(dark);
      painter.drawLine(0, 0, 0, h - 1);
      painter.setPen(light);
      painter.drawLine(1, 0, 1, h - 1);
      break;
    case Shape::TopLine:
      painter.setPen(dark);
      painter.drawLine(0, 0, w - 1, 0);
      painter.setPen(light);
      painter.drawLine(0, 1, w - 1, 1);
      break;
  }
}

FilteredBox::FilteredBox(QWidget* parent) : QLineEdit(parent) {}

char32_t FilteredBox::TypedCharacter(const QKeyEvent& event) {
  const Qt::KeyboardModifiers mods = event.modifiers();
  if (mods & (Qt::AltModifier | Qt::MetaModifier)) return 0;
  const int key = event.key();
  if (mods & Qt::ControlModifier) {
    // Ctrl+A gives 1, Ctrl+V gives 22. Ctrl+Enter falls through to the switch.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<char32_t>(key - Qt::Key_A + 1);
    if (key == Qt::Key_Backspace) return 0x7F;
  }
  // These keys are settled by key code because the test on the text below turns control characters
  // into 0.
  switch (key) {
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 0;
    default:
      break;
  }
  const QString text = event.text();
  if (text.isEmpty()) return 0;
  // UCS-4 makes a surrogate pair one character; of a longer text the first character counts.
  const uint code = text.toUcs4().value(0);
  return (code == 0x7F || code < 0x20) ? 0 : static_cast<char32_t>(code);
}

void FilteredBox::keyPressEvent(QKeyEvent* event) {
  const char32_t typed = TypedCharacter(*event);
  char32_t key = typed;
  if (key != 0 && on_key_press_) {
    on_key_press_(*this, key);
    if (key == 0) {
      // Accepting the event keeps a discarded key from going on to the parent widget.
      event->accept();
      return;
    }
    if (key != typed) {
      // The handler typed another character in place of the key's own.
      QKeyEvent replaced(event->type(), 0, Qt::NoModifier, QString::fromUcs4(&key, 1));
      // Key 0 without modifiers leaves just the text, so QLineEdit inserts the new character
      // instead of acting on the original key.
      QLineEdit::keyPressEvent(&replaced);
      event->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) {
  setEditable(false);
  // Room for the longest item ("Total Fuel Cost") in the designed 94 pixels.
  setStyleSheet(QStringLiteral(
      "QComboBox { padding: 0px 0px 0px 2px; background: white; color: black;"
      " border: 1px solid #7a7a7a; }"
      "QComboBox::drop-down { width: 14px; border-left: 1px solid #b0b0b0; background: #e8e8e8; }"
      "QComboBox::down-arrow { image: none; }"
      "QComboBox QAbstractItemView { background: #efefef; color: black; }"));
}

void DropDownList::paintEvent(QPaintEvent* event) {
  QComboBox::paintEvent(event);
  // The arrow, centred in the drop-down button. Drawn here rather than by
  // the style sheet, whose image would be read by guessing its format: that
  // loads every image plugin installed.
  static const QImage arrow = ResourceImage(QStringLiteral(":/pictures/down_arrow.xpm"), "xpm");
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // Centred in the button's area inside its 1-pixel left border, a half
  // pixel to the right and down, as the style sheet placed its image.
  const QRect button =
      style()
          ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this)
          .adjusted(1, 0, 0, 0);
  // The + 1 rounds an odd remainder up: 5 spare pixels put 3 before the arrow and 2 after it.
  const QRect place(button.x() + (button.width() - arrow.width() + 1) / 2,
                    button.y() + (button.height() - arrow.height() + 1) / 2, arrow.width(),
                    arrow.height());
  QPainter(this).drawImage(place.topLeft(), arrow);
}

void DropDownList::SetItemIndex(int index) {
  // With 3 items, index 2 is selected, while 3 or -5 becomes -1.
  setCurrentIndex(index >= 0 && index < count() ? index : -1);
}
