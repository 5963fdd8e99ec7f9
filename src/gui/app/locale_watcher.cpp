/*
 * Copies Qt's system locale into the run-time's shared format settings at installation, then lets
 * an application-wide event filter rewrite the two separators when a locale change is reported.
 * The application object must exist before InstallLocaleWatcher runs, as it carries and owns the
 * filter.
 */
#include "gui/app/locale_watcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace {

class LocaleWatcher final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::LocaleChange) {
      const Runtime::LocaleFormat fresh = FormatSettingsOf(QLocale::system());
      Runtime::FormatSettings().DecimalSeparator = fresh.DecimalSeparator;
      Runtime::FormatSettings().ThousandSeparator = fresh.ThousandSeparator;
    }
    // The base class returns false, which lets the event go on to its receiver.
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

Runtime::LocaleFormat FormatSettingsOf(const QLocale& locale) {
  Runtime::LocaleFormat settings;
  settings.DecimalSeparator = locale.decimalPoint().toStdString();
  settings.ThousandSeparator = locale.groupSeparator().toStdString();
  for (int month = 1; month <= 12; ++month) {
    settings.ShortMonthNames[month - 1] =
        locale.monthName(month, QLocale::ShortFormat).toStdString();
  }
  return settings;
}

void InstallLocaleWatcher() {
  Runtime::FormatSettings() = FormatSettingsOf(QLocale::system());
  auto* app = QCoreApplication::instance();
  app->installEventFilter(new LocaleWatcher(app));
}
