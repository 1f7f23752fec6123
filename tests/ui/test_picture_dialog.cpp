// Pictures of any kind into a Bitmap item: the loader's refusals of hostile
// files, the picture dialog driven by control name, and the bitmap pane's Load,
// Paste, Copy and Save of pictures, each a single step of the history or none.

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QUrl>

#include "../bitmap/BitmapTestSupport.h"
#include "Bitmap.h"
#include "BitmapPane.h"
#include "BitmapPaneHost.h"
#include "DialogDriving.h"
#include "MainWindowHarness.h"
#include "PictureCropView.h"
#include "PictureLoader.h"
#include "TextCodec.h"
#include "clsSettings.h"
#include "frmPicture.h"

namespace {
enum : int32_t { kLogo = 1 };

QByteArray Encoded(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality)) qFatal("cannot write a %s test picture", format);
    return bytes;
}

// Left half black, right half white, with a transparent column in the middle.
QImage HalfAndHalf(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           x == width / 2  ? qRgba(0, 0, 0, 0)
                           : x < width / 2 ? qRgb(0, 0, 0)
                                           : qRgb(255, 255, 255));
    return image;
}

// A photo-like picture: grey levels that vary across it.
QImage Gradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int level = (x * 255 / std::max(1, width - 1) + y * 97) % 256;
            image.setPixel(x, y, qRgb(level, level / 2, 255 - level));
        }
    return image;
}

void WriteFile(const std::string& path, const QByteArray& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.constData(), bytes.size());
}

Picture PictureOf(const OneBitPicture& picture) {
    return Picture{picture.width, picture.height, picture.black};
}

Picture PictureOf(const QImage& image) {
    Picture picture = BlankPicture(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            picture.black[size_t(y) * size_t(image.width()) + size_t(x)] =
                qGray(image.pixel(x, y)) < 128;
    return picture;
}

// The Palm image the import makes of a one-bit picture.
std::vector<uint8_t> StoredImageOf(const OneBitPicture& picture) {
    std::vector<uint8_t> image;
    if (!ConvertWindowsBitmapData(EncodeOneBitWindowsBitmap(picture), image).empty()) {
        qFatal("picture refused by the import");
    }
    return image;
}
}  // namespace

class PictureDialogTest : public QObject, MainWindowHarness, BitmapPaneHost {
    Q_OBJECT

    void ClickPane(const char* button) {
        QTest::mouseClick(pane->findChild<QPushButton*>(button), Qt::LeftButton);
    }
    // Loads the file through "Load..." and acts on the picture dialog it opens.
    void LoadThroughDialog(const std::string& path, std::function<void(frmPicture*)> act) {
        WhenOpen<frmPicture> open(std::move(act));
        hooks->openAnswers.push_back(path);
        ClickPane("cmdBrowseBitmap");
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

  private slots:
    void init() {
        Init();
        gDatabase->TargetApp = 0;
        gDatabase->AddNewDatabase();
        AddItem("Logo", kKindBitmap);
        OpenPane();
        pane->ShowItem(kLogo);
    }
    void cleanup() {
        ClosePane();
        Cleanup();
    }

    // Whatever cannot be read safely is refused, with a reason, before any
    // large allocation: a size that is a decompression bomb, a file cut short,
    // damage, or no picture at all.
    void hostilePicturesAreRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray png = Encoded(Gradient(40, 30), "PNG");
        const QByteArray jpeg = Encoded(Gradient(64, 64), "JPEG", 90);
        // A PNG whose header claims 100000 x 100000 pixels: the header's size
        // words replaced and its checksum made right again.
        QByteArray bomb = png;
        const QByteArray side = QByteArray::fromHex("000186a0");
        bomb.replace(16, 4, side);
        bomb.replace(20, 4, side);
        QTest::newRow("empty") << QByteArray() << "empty";
        QTest::newRow("not a picture")
            << QByteArray("plain text, not a picture") << "not a picture";
        QTest::newRow("PNG bomb") << FixPngHeaderChecksum(bomb) << "claims to be 100000 x 100000";
        QTest::newRow("PNG cut short") << png.left(png.size() / 2) << "damaged or cut short";
        QTest::newRow("JPEG cut short") << jpeg.left(jpeg.size() * 2 / 3) << "cut short";
        QTest::newRow("damaged SVG")
            << QByteArray("<svg xmlns='http://www.w3.org/2000/svg'><rect") << "damaged";
    }
    void hostilePicturesAreRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const LoadedPicture loaded = LoadPictureData(bytes);
        QVERIFY(loaded.image.isNull());
        QVERIFY2(loaded.refusal.contains(reason), qPrintable(loaded.refusal));
    }

    // A drawing is rendered without the files it names: the linked picture (all
    // black) stays out, and the user is told.
    void drawingsNeverLoadOutsideFiles() {
        QImage black(20, 20, QImage::Format_RGB32);
        black.fill(Qt::black);
        QVERIFY(black.save(FromPath(Path("black.png")), "PNG"));
        const QByteArray svg =
            "<?xml version='1.0'?><svg xmlns='http://www.w3.org/2000/svg' "
            "xmlns:xlink='http://www.w3.org/1999/xlink' width='40' height='20'>"
            "<rect x='20' width='20' height='20' fill='black'/>"
            "<image xlink:href='" +
            QUrl::fromLocalFile(FromPath(Path("black.png"))).toEncoded() +
            "' width='20' height='20'/>"
            "<image href='" +
            FromPath(Path("black.png")).toUtf8() + "' width='20' height='20'/></svg>";
        const LoadedPicture loaded = LoadPictureData(svg);
        QVERIFY2(!loaded.image.isNull(), qPrintable(loaded.refusal));
        QCOMPARE(loaded.image.size(), QSize(40, 20));
        QCOMPARE(qAlpha(loaded.image.pixel(5, 5)), 0);  // the outside picture is not there
        QCOMPARE(qGray(loaded.image.pixel(30, 5)), 0);  // the drawing's own rectangle is
        QVERIFY2(loaded.note.contains("2 outside"), qPrintable(loaded.note));
    }

    // Fitting: the default fits the handheld's screen, a small picture keeps its
    // size, and transparent pixels are white or black as chosen.
    void choicesShapeTheResult() {
        const QImage source = HalfAndHalf(400, 100);
        PictureChoice choice;
        choice.dither.method = DitherMethod::Threshold;
        OneBitPicture result = MakeOneBitPicture(source, choice);
        QCOMPARE(result.width, 160);
        QCOMPARE(result.height, 40);
        QVERIFY(result.At(10, 10) && !result.At(150, 10));

        const QImage small = HalfAndHalf(9, 3);
        result = MakeOneBitPicture(small, choice);
        QCOMPARE(PictureOf(result), ArtPicture({"####.....", "####.....", "####....."}));
        choice.transparentBlack = true;
        QCOMPARE(PictureOf(MakeOneBitPicture(small, choice)),
                 ArtPicture({"#####....", "#####....", "#####...."}));
        choice.crop = QRect(3, 0, 4, 2);
        QCOMPARE(PictureOf(MakeOneBitPicture(small, choice)), ArtPicture({"##..", "##.."}));
        choice.crop = {};
        choice.size = {18, 100};
        QCOMPARE(ResultSize(small, choice), (PictureSize{18, 6}));
    }

    // The dialog shows the result of its controls as they move, hands back the
    // picture shown on OK, and remembers its choices for the next picture.
    void dialogFollowsItsControlsAndRemembers() {
        const QImage source = Gradient(320, 200);
        auto* dialog = new frmPicture(source, QString(), host.get());
        dialog->show();
        QCOMPARE(Child<QSpinBox>(dialog, "spnWidth")->value(), 160);
        QCOMPARE(Child<QSpinBox>(dialog, "spnHeight")->value(), 100);
        QCOMPARE(Child<QComboBox>(dialog, "cboMethod")->currentIndex(), 1);  // Floyd-Steinberg
        QVERIFY(!Child<QSpinBox>(dialog, "spnLevel")->isEnabled());
        QCOMPARE(PictureOf(dialog->Result()),
                 PictureOf(MakeOneBitPicture(source, dialog->Choice())));

        // The height follows the width, the aspect kept; the result shows both.
        Child<QSpinBox>(dialog, "spnWidth")->setValue(80);
        QCOMPARE(Child<QSpinBox>(dialog, "spnHeight")->value(), 50);
        QCOMPARE(dialog->Result().width, 80);
        QCOMPARE(Child<QLabel>(dialog, "imgResult")->pixmap().size(), QSize(80, 50));
        QCOMPARE(Child<QLabel>(dialog, "imgResult2x")->pixmap().size(), QSize(160, 100));

        // Each control moves the result at once.
        Child<QSlider>(dialog, "sldBrightness")->setValue(-100);
        QVERIFY(std::all_of(dialog->Result().black.begin(), dialog->Result().black.end(),
                            [](uint8_t bit) { return bit == 1; }));
        QTest::mouseClick(Child<QCheckBox>(dialog, "chkInvert"), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(std::all_of(dialog->Result().black.begin(), dialog->Result().black.end(),
                            [](uint8_t bit) { return bit == 0; }));
        Child<QSlider>(dialog, "sldBrightness")->setValue(0);
        Child<QComboBox>(dialog, "cboMethod")->setCurrentIndex(0);
        QVERIFY(Child<QSpinBox>(dialog, "spnLevel")->isEnabled());
        Child<QSpinBox>(dialog, "spnLevel")->setValue(90);
        PictureChoice expected;
        expected.size = {80, kMaxPalmBitmapSide};
        expected.dither.method = DitherMethod::Threshold;
        expected.dither.level = 90;
        expected.dither.tones.invert = true;
        QCOMPARE(PictureOf(dialog->Result()), PictureOf(MakeOneBitPicture(source, expected)));

        // A rectangle dragged on the source takes that part; a click takes it all.
        auto* view = Child<PictureCropView>(dialog, "imgSource");
        const QPoint centre = view->rect().center();
        QTest::mousePress(view, Qt::LeftButton, {}, centre);
        QTest::mouseMove(view, centre + QPoint(40, 30));
        QTest::mouseRelease(view, Qt::LeftButton, {}, centre + QPoint(40, 30));
        const QRect crop = view->Crop();
        QVERIFY(!crop.isEmpty() && QRect(0, 0, 320, 200).contains(crop));
        QVERIFY(crop.width() < 320 && crop.height() < 200);
        expected.crop = crop;
        QCOMPARE(PictureOf(dialog->Result()), PictureOf(MakeOneBitPicture(source, expected)));
        QTest::mouseClick(view, Qt::LeftButton, {}, centre);
        QVERIFY(view->Crop().isEmpty());
        Click(dialog, "cmdOK");
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        delete dialog;

        // The next picture starts from these choices, also after a restart.
        auto* again = new frmPicture(source, QString(), host.get());
        QCOMPARE(Child<QComboBox>(again, "cboMethod")->currentIndex(), 0);
        QCOMPARE(Child<QSpinBox>(again, "spnLevel")->value(), 90);
        QVERIFY(Child<QCheckBox>(again, "chkInvert")->isChecked());
        QCOMPARE(Child<QSpinBox>(again, "spnWidth")->value(), 160);  // the size is the picture's
        delete again;
        const std::string settings = ReadBytes(gSettings->GetFilePath());
        QVERIFY(settings.find("Picture Method=threshold") != std::string::npos);
        QVERIFY(settings.find("Picture Level=90") != std::string::npos);
    }

    // OK stores exactly the picture shown, as one step; Cancel changes nothing.
    void loadOpensTheDialogForAnyOtherPicture_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("PNG") << "photo.png" << Encoded(Gradient(300, 200), "PNG");
        QTest::newRow("JPEG") << "photo.jpg" << Encoded(Gradient(300, 200), "JPEG");
        // Through Qt's image format plugins, which the install script adds.
        QTest::newRow("WebP") << "photo.webp" << Encoded(Gradient(300, 200), "WEBP");
        QTest::newRow("TIFF") << "scan.tiff" << Encoded(Gradient(300, 200), "TIFF");
        WindowsBitmapOptions colour;
        colour.bitCount = 24;
        const std::vector<uint8_t> bmp = MakeWindowsBitmap(NoisePicture(8, 8, 0.5, 1), colour);
        QTest::newRow("24-bit BMP")
            << "colour.bmp"
            << QByteArray(reinterpret_cast<const char*>(bmp.data()), qsizetype(bmp.size()));
        QTest::newRow("GIF") << "dot.gif"
                             << QByteArray::fromHex(
                                    "47494638396101000100800000000000ffffff21f904"
                                    "01000000002c00000000010001000002024401003b");
    }
    void loadOpensTheDialogForAnyOtherPicture() {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        const std::string path = Path(file.toUtf8().constData());
        WriteFile(path, bytes);
        const std::vector<uint8_t> before = InfoItems[kLogo]->RawData();
        StepSpy steps(*session);

        LoadThroughDialog(path, [](frmPicture* dialog) { Click(dialog, "cmdCancel"); });
        QCOMPARE(hooks->openRequests.at(0).filterSet, int16_t(3));
        QCOMPARE(steps.count(), 0);
        QVERIFY(InfoItems[kLogo]->RawData() == before);

        OneBitPicture shown;
        LoadThroughDialog(path, [&](frmPicture* dialog) {
            Child<QComboBox>(dialog, "cboMethod")->setCurrentIndex(2);
            shown = dialog->Result();
            Click(dialog, "cmdOK");
        });
        QVERIFY(hooks->messages.empty());
        QCOMPARE(steps.count(), 1);
        QVERIFY(InfoItems[kLogo]->RawData() == StoredImageOf(shown));
        QVERIFY(pane->LastShownBitmap() == InfoItems[kLogo]->RawData());
        session->Undo();
        QVERIFY(InfoItems[kLogo]->RawData() == before);
    }

    // A picture file dropped on the pane opens the dialog as "Load..." does.
    void aDroppedPictureOpensTheDialog() {
        WriteFile(Path("photo.png"), Encoded(Gradient(50, 40), "PNG"));
        StepSpy steps(*session);
        OneBitPicture shown;
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(FromPath(Path("photo.png")))});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pane, &enter);
        QVERIFY(enter.isAccepted());
        {
            WhenOpen<frmPicture> open([&](frmPicture* dialog) {
                shown = dialog->Result();
                Click(dialog, "cmdOK");
            });
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(pane, &drop);
            QTRY_VERIFY(!QApplication::activeModalWidget());
        }
        QCOMPARE(steps.count(), 1);
        QCOMPARE(shown.width, 50);
        QVERIFY(InfoItems[kLogo]->RawData() == StoredImageOf(shown));
    }

    // A refused picture leaves the item, and says why in one message.
    void refusedPictureLeavesTheItem() {
        WriteFile(Path("bad.png"), Encoded(Gradient(40, 40), "PNG").left(60));
        const std::vector<uint8_t> before = InfoItems[kLogo]->RawData();
        StepSpy steps(*session);
        hooks->openAnswers.push_back(Path("bad.png"));
        ClickPane("cmdBrowseBitmap");
        QCOMPARE(hooks->messages.size(), size_t(1));
        QVERIFY(hooks->MessageTexts()[0].find("keeps its bitmap. The picture cannot be read") !=
                std::string::npos);
        QCOMPARE(steps.count(), 0);
        QVERIFY(InfoItems[kLogo]->RawData() == before);
    }

    // Paste takes the clipboard's picture through the dialog; Copy puts the
    // item's picture there; "Save..." to a .png name writes the same pixels.
    void pasteCopyAndSaveAsPng() {
        QGuiApplication::clipboard()->setImage(HalfAndHalf(40, 10));
        StepSpy steps(*session);
        OneBitPicture shown;
        {
            WhenOpen<frmPicture> open([&](frmPicture* dialog) {
                shown = dialog->Result();
                Click(dialog, "cmdOK");
            });
            pane->PastePicture();
        }
        QCOMPARE(steps.count(), 1);
        QVERIFY(InfoItems[kLogo]->RawData() == StoredImageOf(shown));

        QGuiApplication::clipboard()->clear();
        pane->CopyPicture();
        QCOMPARE(PictureOf(QGuiApplication::clipboard()->image()), PictureOf(shown));

        hooks->saveAnswers.push_back(Path("saved.png"));
        ClickPane("cmdSaveBitmap");
        QCOMPARE(hooks->saveRequests.at(0).filterSet, int16_t(4));
        QImage saved(FromPath(Path("saved.png")), "PNG");
        QVERIFY(!saved.isNull());
        QCOMPARE(PictureOf(saved), PictureOf(shown));
        // And the PNG loaded again, unchanged by the dialog, is the same item.
        LoadThroughDialog(Path("saved.png"), [](frmPicture* dialog) {
            Child<QComboBox>(dialog, "cboMethod")->setCurrentIndex(0);
            Click(dialog, "cmdOK");
        });
        QVERIFY(InfoItems[kLogo]->RawData() == StoredImageOf(shown));
        QCOMPARE(steps.count(), 2);
    }

  private:
    static QByteArray FixPngHeaderChecksum(QByteArray png) {
        // The header chunk's CRC-32 covers its type and data (bytes 12..28).
        quint32 crc = 0xffffffffu;
        for (int i = 12; i < 29; ++i) {
            crc ^= quint8(png[i]);
            for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
        }
        crc ^= 0xffffffffu;
        for (int i = 0; i < 4; ++i) png[29 + i] = char(crc >> (24 - 8 * i));
        return png;
    }
};

QTEST_MAIN(PictureDialogTest)
#include "test_picture_dialog.moc"
