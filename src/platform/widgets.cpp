/*
 * Gives the program's logic one way to read and set controls of different kinds, and builds the
 * widgets its windows use. The access functions find the control's kind by casting, and a kind
 * they don't handle yields an empty text, -1 or no change. KeyPressEdit turns each key event into
 * a character, lets its handler alter or discard it, and passes what remains to QLineEdit.
 */
#include "platform/widgets.h"

#include <QKeyEvent>
#include <QListView>
#include <QPainter>

std::string ControlText(const QWidget* control) {
  if (auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text().toStdString();
  if (auto* label = qobject_cast<const QLabel*>(control)) return label->text().toStdString();
  if (auto* list = qobject_cast<const QComboBox*>(control))
    return list->currentText().toStdString();
  return {};
}

// The text is taken as UTF-8 with its length, so it needs no terminating zero. Drop-down lists are
// left unchanged.
void SetControlText(QWidget* control, std::string_view text) {
  const QString value = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setText(value);
  if (auto* label = qobject_cast<QLabel*>(control)) label->setText(value);
}

int ControlItemIndex(const QWidget* list) {
  auto* box = qobject_cast<const QComboBox*>(list);
  // -1 stands both for a list with nothing selected and for a control that is no list.
  return box != nullptr ? box->currentIndex() : -1;
}

void SetControlItemIndex(QWidget* list, int index) {
  // ListBox has no Q_OBJECT macro, so qobject_cast can't single it out; a plain QComboBox is left
  // alone.
  if (auto* box = dynamic_cast<ListBox*>(list)) box->SetItemIndex(index);
}

void FocusControl(QWidget* control) {
  control->setFocus(Qt::OtherFocusReason);
}

QColor ColorOf(std::uint32_t bgr) {
  // Red is the lowest byte: 8413248 is 0x806040, giving 0x40, 0x60 and 0x80.
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

void Place(QWidget* widget, QRect geometry) {
  widget->setGeometry(geometry);
}

void PlaceAutoSized(QLabel* label, QRect geometry, Qt::Alignment align) {
  const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 1;
  if (needed > geometry.width()) {
    if (align & Qt::AlignRight) {
      // QRect's right() is left + width - 1. With left 100, width 50 and 70 needed, right is 149,
      // so left becomes 80 and the width 70.
      geometry.setLeft(geometry.right() + 1 - needed);
    } else {
      geometry.setWidth(needed);
    }
  }
  label->setGeometry(geometry);
}

void SetBackground(QWidget* widget, std::uint32_t bgr) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, ColorOf(bgr));
  widget->setPalette(palette);
  // Without this a child widget would not paint the palette's Window colour.
  widget->setAutoFillBackground(true);
}

PanelLabel::PanelLabel(QWidget* parent, std::uint32_t bgr) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(1);
  setAlignment(Qt::AlignCenter);
  SetBackground(this, bgr);
  // Read after SetBackground, so that setting the text colour keeps the background just chosen.
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, Qt::black);
  setPalette(palette);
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
      // A one-pixel pen makes drawRect cover one pixel more than its size: at w = 10 the dark box
      // spans x 0 to 8, leaving column 9 for the light line.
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

KeyPressEdit::KeyPressEdit(QWidget* parent) : QLineEdit(parent) {}

char32_t KeyPressEdit::TypedCharacter(const QKeyEvent& event) {
  const Qt::KeyboardModifiers mods = event.modifiers();
  // Combinations with Alt or Meta are commands, not typing, so the handler doesn't see them.
  if (mods & (Qt::AltModifier | Qt::MetaModifier)) return 0;
  const int key = event.key();
  if (mods & Qt::ControlModifier) {
    // Ctrl+C gives 3. Other Ctrl combinations go on to the tests below.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<char32_t>(key - Qt::Key_A + 1);
    if (key == Qt::Key_Backspace) return 0x7F;
  }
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
  // toUcs4 joins surrogate pairs, so a character beyond 16 bits arrives whole; only the first
  // character of the text is used.
  const uint code = text.toUcs4().value(0);
  return (code == 0x7F || code < 0x20) ? 0 : static_cast<char32_t>(code);
}

void KeyPressEdit::keyPressEvent(QKeyEvent* event) {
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
      // With key code 0 and no modifiers, the base class has only the text to act on, not the
      // original key.
      QLineEdit::keyPressEvent(&replaced);
      event->accept();
      return;
    }
  }
  // Reached with the original event when the key types nothing, no handler is set or the handler
  // left the character as it was.
  QLineEdit::keyPressEvent(event);
}

ListBox::ListBox(QWidget* parent) : QComboBox(parent) {
  setEditable(false);
  // Room for the longest item ("Total Fuel Cost") in the designed 94 pixels.
  setStyleSheet(QStringLiteral(
      "QComboBox { padding: 0px 0px 0px 2px; background: white; border: 1px solid #7a7a7a; }"
      "QComboBox::drop-down { width: 14px; border-left: 1px solid #b0b0b0; background: #e8e8e8; }"
      "QComboBox::down-arrow { image: url(:/pictures/down_arrow.xpm); }"));
}

void ListBox::SetItemIndex(int index) {
  setCurrentIndex(index >= 0 && index < count() ? index : -1);
}
