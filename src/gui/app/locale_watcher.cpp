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
      const runtime::LocaleFormat fresh = FormatSettingsOf(QLocale::system());
      runtime::FormatSettings().DecimalSeparator = fresh.DecimalSeparator;
      runtime::FormatSettings().ThousandSeparator = fresh.ThousandSeparator;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

runtime::LocaleFormat FormatSettingsOf(const QLocale& locale) {
  runtime::LocaleFormat settings;
  settings.DecimalSeparator = locale.decimalPoint().toStdString();
  settings.ThousandSeparator = locale.groupSeparator().toStdString();
  for (int month = 1; month <= 12; ++month) {
    settings.ShortMonthNames[month - 1] =
        locale.monthName(month, QLocale::ShortFormat).toStdString();
  }
  return settings;
}

void InstallLocaleWatcher() {
  runtime::FormatSettings() = FormatSettingsOf(QLocale::system());
  auto* app = QCoreApplication::instance();
  app->installEventFilter(new LocaleWatcher(app));
}
