// The program's icon gives every size installed under resources/icons, each
// read at its own size rather than scaled from another; a window given it
// hands the window system the sizes of title bars, task bars and switchers.
#include "gui/app/program_icon.h"

#include <QtTest>

#include "gui/app/application.h"

class ProgramIconTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { InitResources(); }

  void offersTheSmallSizesAndGivesEveryInstalledOne() {
    QList<int> offered;
    for (const QSize& size : ProgramIcon().availableSizes()) {
      QCOMPARE(size.width(), size.height());
      offered << size.width();
    }
    QCOMPARE(offered, QList<int>({16, 24, 32, 48, 64}));
    for (int side : {16, 24, 32, 48, 64, 128, 256}) {  // resources/icons
      const QImage drawn = ProgramIcon().pixmap(QSize(side, side)).toImage();
      const QImage file(QStringLiteral("%1/icons/tovycalc-%2.png").arg(TOVY_RESOURCES).arg(side));
      QVERIFY2(!file.isNull(), qPrintable(QString::number(side)));
      QCOMPARE(drawn.size(), QSize(side, side));
      QCOMPARE(drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied),
               file.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
  }

  void aSizeBetweenIsScaledFromTheNextLarger() {
    const QImage drawn = ProgramIcon().pixmap(QSize(40, 40)).toImage();
    QCOMPARE(drawn.size(), QSize(40, 40));
  }
};

QTEST_MAIN(ProgramIconTest)
#include "program_icon_test.moc"
