// A name typed as a letter and a combining mark is stored as the code page's
// one byte for the composed letter, once the application has started (it
// lends the conversion Qt's Unicode composition).
#include <QtTest>
#include <string>

#include "core/settings/settings_record.h"
#include "core/text/cp1252.h"
#include "gui/app/application.h"

namespace {

std::string Bytes(const Settings::Name12& name) {
  return std::string(name.Chars.data(), name.Length);
}

}  // namespace

class NameCompositionTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { application_.Initialize(); }

  void aComposedLetterIsItsByte_data() {
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("e acute") << QByteArray("e\u0301") << QByteArray("\xE9");
    QTest::newRow("A ring") << QByteArray("A\u030A") << QByteArray("\xC5");
    QTest::newRow("S caron") << QByteArray("S\u030C") << QByteArray("\x8A");
    QTest::newRow("y diaeresis") << QByteArray("y\u0308") << QByteArray("\xFF");
    QTest::newRow("c cedilla") << QByteArray("c\u0327") << QByteArray("\xE7");
    QTest::newRow("in a name") << QByteArray("Cafe\u0301 Noe\u0308l")
                               << QByteArray("Caf\xE9 No\xEBl");
    // The angstrom sign is the same letter as A with a ring.
    QTest::newRow("angstrom sign") << QByteArray("\u212B") << QByteArray("\xC5");
    // No byte for what it composes to: one "?" for the one character.
    QTest::newRow("c caron") << QByteArray("c\u030C") << QByteArray("?");
    QTest::newRow("lone mark") << QByteArray("\u0301") << QByteArray("?");
    QTest::newRow("outside the page") << QByteArray("\u4E00") << QByteArray("?");
    QTest::newRow("already composed") << QByteArray("\u00E9") << QByteArray("\xE9");
  }
  void aComposedLetterIsItsByte() {
    QFETCH(QByteArray, typed);
    QFETCH(QByteArray, stored);
    QCOMPARE(QByteArray::fromStdString(Runtime::Utf8ToCp1252(typed.toStdString())), stored);
  }

  void theTwelveCharacterCutCountsComposedLetters() {
    Settings::Name12 name{};
    std::string typed;
    for (int i = 0; i < 13; ++i) typed += "e\u0301";
    name.SetText(typed);
    QCOMPARE(int(name.Length), 12);
    QCOMPARE(Bytes(name), std::string(12, '\xE9'));

    // Thirteen code points, twelve letters: the mark after the twelfth
    // belongs to it.
    name.SetText("Peugeot Cafe\u0301");
    QCOMPARE(Bytes(name), std::string("Peugeot Caf\xE9"));
  }

 private:
  DesktopApplication application_;
};

QTEST_MAIN(NameCompositionTest)
#include "name_composition_test.moc"
