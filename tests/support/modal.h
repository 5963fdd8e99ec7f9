// Answers the next modal dialog from inside its own event loop: `act` runs
// once the dialog is up and should close it.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace TestingSupport {

inline void WhenModalShows(std::function<void(QWidget*)> act) {
  auto pending = std::make_shared<std::function<void(QWidget*)>>(std::move(act));
  auto* poll = new QTimer(qApp);
  poll->setObjectName(QStringLiteral("modal-answer"));
  poll->setInterval(0);
  auto polls = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, [poll, pending, polls] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible() || !modal->isActiveWindow()) return;
    // A dialog with something to focus is answered once the focus is in it.
    if (QApplication::focusWidget() == nullptr && ++*polls < 100) return;
    poll->stop();
    poll->deleteLater();
    (*pending)(modal);
  });
  poll->start();
}

// Drops answers still waiting for a dialog that never came.
inline void CancelModalAnswers() {
  for (QTimer* t : qApp->findChildren<QTimer*>(QStringLiteral("modal-answer"))) {
    t->stop();
    t->deleteLater();
  }
}

}  // namespace TestingSupport
