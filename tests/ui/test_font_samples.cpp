// The font samples on their own: a click, Space or Enter chooses a sample, the
// chosen one alone is marked, and a number that names no sample gives the first
// sample's font.

#include <QAccessible>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include "Accessibility.h"
#include "FontSamples.h"

class FontSamplesTest : public QObject {
    Q_OBJECT

  private slots:
    void choosingAndMarking() {
        EnsureAccessibility();  // as the main window does
        QWidget host;
        auto* samples = new FontSamples(&host);
        host.show();
        QSignalSpy chosen(samples, &FontSamples::chosen);
        auto sample = [&](int i) {
            return samples->findChild<QLabel*>(QString("lblFont%1").arg(i));
        };
        QTest::mouseClick(sample(2), Qt::LeftButton);
        QTest::keyClick(sample(4), Qt::Key_Space);
        QTest::keyClick(sample(1), Qt::Key_Return);
        QTest::keyClick(sample(3), Qt::Key_A);  // not a choice
        QCOMPARE(chosen.size(), 3);
        QCOMPARE(chosen.at(0).at(0).toInt(), 2);
        QCOMPARE(chosen.at(1).at(0).toInt(), 4);
        QCOMPARE(chosen.at(2).at(0).toInt(), 1);

        samples->Highlight(3);
        for (int i = 0; i < FontSamples::kCount; ++i) {
            const bool marked = i == 3;
            QCOMPARE(sample(i)->palette().color(QPalette::Window),
                     marked ? QColor(Qt::black) : QColor(255, 255, 0));
            QCOMPARE(QAccessible::queryAccessibleInterface(sample(i))->state().checked, marked);
        }
        QCOMPARE(FontSamples::SampleFont(7), FontSamples::SampleFont(0));
        QVERIFY(FontSamples::SampleFont(4) != FontSamples::SampleFont(0));
    }
};

QTEST_MAIN(FontSamplesTest)
#include "test_font_samples.moc"
