#include "gui/widgets/modal_block.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>

bool BlockedByModal(const QWidget* widget) {
  if (widget == nullptr) return false;
  const QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr) return false;
  const QWidget* window = widget->window();
  // The modal window, and every window inside it, takes input.
  for (const QWidget* w = window; w != nullptr; w = w->parentWidget()) {
    if (w == modal) return false;
  }
  if (modal->windowModality() != Qt::WindowModal) return true;
  // A window-modal window blocks only the windows it belongs to.
  for (const QWidget* w = modal->parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (w->window() == window) return true;
  }
  return false;
}

namespace {

bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
      return true;
    default:
      return false;
  }
}

class ModalInputGuard : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (!IsInput(event->type()) || !receiver->isWidgetType()) return false;
    const auto* widget = static_cast<const QWidget*>(receiver);
    // An open popup takes all input while it is up, as Qt routes it.
    if (widget->window()->windowType() == Qt::Popup) return false;
    return BlockedByModal(widget);
  }
};

}  // namespace

void InstallModalInputGuard() {
  static QPointer<QObject> guard;
  if (guard != nullptr || qApp == nullptr) return;
  guard = new ModalInputGuard(qApp);
  qApp->installEventFilter(guard);
}
