/*
 * Checks FromAnsi and ToAnsi as a round trip between single bytes and text under Windows-1252.
 * Every byte value must map to one character and back. The listed code-page characters must map to
 * their bytes in both directions. A character with no byte in the code page must become '?'.
 */
#include <QtTest>

#include "TextCodec.h"

class TextCodecTest : public QObject {
    Q_OBJECT
  private slots:
    void EveryByteComesBack() {
        std::string all;
        // All 256 byte values are built in order, so the character at position n is the decoding
        // of byte n.
        for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
        const QString text = FromAnsi(all);
        // There must be one character per byte; a decoder that dropped or merged bytes fails here,
        // before the round trip is checked.
        QCOMPARE(text.size(), 256);
        QCOMPARE(ToAnsi(text), all);
        // The undefined bytes stand for the control characters of their number.
        QCOMPARE(text.at(0x81).unicode(), char16_t(0x0081));
        QCOMPARE(text.at(0x9D).unicode(), char16_t(0x009D));
    }

    void SpecialCharactersOfTheCodePage_data() {
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("byte");
        QTest::newRow("euro") << QString(QChar(0x20AC)) << 0x80;
        QTest::newRow("left double quote") << QString(QChar(0x201C)) << 0x93;
        QTest::newRow("trade mark") << QString(QChar(0x2122)) << 0x99;
        QTest::newRow("Y diaeresis") << QString(QChar(0x0178)) << 0x9F;
        QTest::newRow("e acute") << QString(QChar(0x00E9)) << 0xE9;
    }
    void SpecialCharactersOfTheCodePage() {
        QFETCH(QString, character);
        QFETCH(int, byte);
        const std::string bytes(1, static_cast<char>(byte));
        QCOMPARE(ToAnsi(character), bytes);
        QCOMPARE(FromAnsi(bytes), character);
    }

    void CharactersOutsideTheCodePageBecomeQuestionMarks() {
        // U+4E2D has no byte in the code page, so it gives one '?', and the characters around it
        // are kept unchanged.
        QCOMPARE(ToAnsi(QString::fromUtf8("A\u4E2DB")), std::string("A?B"));
        // U+0080 is no Windows-1252 character: its byte means the euro sign.
        QCOMPARE(ToAnsi(QString(QChar(0x0080))), std::string("?"));
        // A character beyond the basic plane is one character, so one '?'.
        QCOMPARE(ToAnsi(QString::fromUtf8("x\U0001F600y")), std::string("x?y"));
        QCOMPARE(ToAnsi(QString()), std::string());
    }
};

QTEST_GUILESS_MAIN(TextCodecTest)
#include "test_text_codec.moc"
