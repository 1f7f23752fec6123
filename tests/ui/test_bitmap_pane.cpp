// The bitmap pane on its own, driven by control name on the offscreen platform:
// the picture and its scroll bars, loading (button and drop), saving, and that
// viewing never touches the item.

#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QUrl>

#include "../bitmap/BitmapTestSupport.h"
#include "Bitmap.h"
#include "BitmapPane.h"
#include "BitmapPaneHost.h"
#include "DialogDriving.h"
#include "MainWindowHarness.h"
#include "PictureLoader.h"
#include "TextCodec.h"
#include "frmPicture.h"

namespace {
enum : int32_t { kLogo = 1, kTwin = 2, kNote = 3 };

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> PalmImageOf(const Picture& picture) {
    std::vector<uint8_t> image;
    if (ImportWindowsBitmapData(MakeWindowsBitmap(picture), image)) qFatal("test picture refused");
    return image;
}

// The item as its record holds it: name and kind data.
std::string ItemBytes(int32_t index) {
    std::string out = InfoItems[index]->Name + '\0' + char(InfoItems[index]->GetType());
    ByteWriter writer(out);
    InfoItems[index]->WriteOutItem(writer);
    return out;
}

// What a picture shows, read pixel by pixel: dark is black.
Picture PictureOf(const QImage& image) {
    Picture picture = BlankPicture(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            picture.black[size_t(y) * size_t(image.width()) + size_t(x)] =
                qGray(image.pixel(x, y)) < 128;
    return picture;
}

// A blank Palm image of the given size, valid as item data. Compressed, each row
// repeats the one above and is only its flag bytes, so it is large without
// many bytes.
std::vector<uint8_t> BlankImage(uint16_t width, uint16_t height, bool compressed) {
    const uint16_t rowBytes = uint16_t((width + 31) / 32 * 4);
    std::vector<uint8_t> image{uint8_t(width >> 8),
                               uint8_t(width),
                               uint8_t(height >> 8),
                               uint8_t(height),
                               uint8_t(rowBytes >> 8),
                               uint8_t(rowBytes),
                               0,
                               uint8_t(compressed)};
    image.resize(16, 0);
    if (!compressed) {
        image.resize(16 + size_t(rowBytes) * height, 0);
        return image;
    }
    const size_t size = (rowBytes + 7u) / 8u * height;
    image.push_back(uint8_t(size >> 8));
    image.push_back(uint8_t(size));
    image.resize(18 + size + 1, 0);
    return image;
}

QByteArray AsBytes(const std::vector<uint8_t>& data) {
    return QByteArray(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
}
}  // namespace

class BitmapPaneTest : public QObject, MainWindowHarness, BitmapPaneHost {
    Q_OBJECT

    // A picture with something in every corner, so a cut or a shift shows.
    const Picture logo = NoisePicture(160, 160, 0.3, 7);

    QLabel* Image() const { return pane->findChild<QLabel*>("imgBitmapItem"); }
    QScrollBar* Bar(const char* name) const { return pane->findChild<QScrollBar*>(name); }
    QString LabelText(const char* name) const { return pane->findChild<QLabel*>(name)->text(); }
    Picture Shown() const { return PictureOf(Image()->pixmap().toImage()); }
    void Click(const char* button) {
        QTest::mouseClick(pane->findChild<QPushButton*>(button), Qt::LeftButton);
    }
    void Drop(const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pane, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pane, &drop);
        QCOMPARE(drop.isAccepted(), enter.isAccepted());
    }

  private slots:
    void init() {
        Init();
        gDatabase->TargetApp = 0;
        gDatabase->AddNewDatabase();
        AddItem("Logo", kKindBitmap);
        AddItem("Twin", kKindBitmap);
        AddItem("Note", kKindText);
        InfoItems[kLogo]->SetBitmapData(PalmImageOf(logo));
        InfoItems[kTwin]->SetBitmapData(PalmImageOf(logo));
        OpenPane();
    }
    void cleanup() {
        ClosePane();
        Cleanup();
    }

    // The picture is drawn one pixel per bitmap pixel at the clipping area's top
    // left; a bar appears for each direction that does not fit, and the room a
    // vertical bar takes can make the horizontal one needed and the other way round.
    void layoutFitsPictureAndBars_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("realistic");
        QTest::addColumn<int>("verticalMax");    // -1: no vertical bar
        QTest::addColumn<int>("horizontalMax");  // -1: no horizontal bar
        // The window's opening size leaves a clipping area of 307 x 255 pixels.
        QTest::newRow("fits") << 160 << 160 << false << -1 << -1;
        QTest::newRow("as large as the area") << 307 << 255 << false << -1 << -1;
        QTest::newRow("taller") << 160 << 300 << false << 45 << -1;
        QTest::newRow("taller and wide") << 300 << 300 << false << 62 << 10;
        QTest::newRow("wider") << 320 << 100 << false << -1 << 13;
        QTest::newRow("wider, then too tall") << 320 << 250 << false << 12 << 30;
        // The handheld's screen size: 169 x 125 pixels of room.
        QTest::newRow("realistic") << 160 << 160 << true << 52 << 8;
        QTest::newRow("realistic, small") << 100 << 100 << true << -1 << -1;
    }
    void layoutFitsPictureAndBars() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, realistic);
        QFETCH(int, verticalMax);
        QFETCH(int, horizontalMax);
        const Picture picture = NoisePicture(width, height, 0.5, unsigned(width + height));
        InfoItems[kLogo]->SetBitmapData(PalmImageOf(picture));
        PaneLayout layout;
        layout.realisticSize = realistic;
        pane->LayoutPane(layout);
        QCOMPARE(pane->ShowItem(kLogo), QString("Bitmap Item"));

        QCOMPARE(pane->objectName(), QString("picImageViewer"));
        // The pane fills the window's side whatever the display: 4625 x 4440 twips.
        QCOMPARE(pane->geometry(), QRect(320, 56, 308, 296));
        // Both buttons are whole within the pane at the window's opening size.
        for (const char* button : {"cmdBrowseBitmap", "cmdSaveBitmap"}) {
            QVERIFY(pane->rect().contains(pane->findChild<QPushButton*>(button)->geometry()));
        }
        QCOMPARE(LabelText("lblBMPHeight"), QString("%1 pixels").arg(height));
        QCOMPARE(LabelText("lblBMPWidth"), QString("%1 pixels").arg(width));
        QVERIFY(Shown() == picture);
        QCOMPARE(Image()->pos(), QPoint(0, 0));
        QCOMPARE(Image()->size(), QSize(width, height));

        auto* clipper = pane->findChild<QWidget*>("picImageClipper");
        QCOMPARE(clipper->pos(), QPoint(0, 40));
        QScrollBar* vertical = Bar("sclBitmapItem");
        QScrollBar* horizontal = Bar("hsclBitmapItem");
        QCOMPARE(vertical->isVisible(), verticalMax >= 0);
        QCOMPARE(horizontal->isVisible(), horizontalMax >= 0);
        const int areaWidth = (realistic ? 169 : 307) - (verticalMax >= 0 ? 17 : 0);
        const int areaHeight = (realistic ? 125 : 255) - (horizontalMax >= 0 ? 17 : 0);
        QCOMPARE(clipper->size(), QSize(areaWidth, areaHeight));
        if (verticalMax >= 0) {
            QCOMPARE(vertical->geometry(), QRect(areaWidth, 40, 17, areaHeight));
            QCOMPARE(vertical->maximum(), verticalMax);
            QCOMPARE(vertical->pageStep(), areaHeight);
            vertical->setValue(verticalMax);
            QCOMPARE(Image()->pos(), QPoint(0, -verticalMax));
        }
        if (horizontalMax >= 0) {
            QCOMPARE(horizontal->geometry(), QRect(0, 40 + areaHeight, areaWidth, 17));
            QCOMPARE(horizontal->maximum(), horizontalMax);
            horizontal->setValue(horizontalMax);
            QCOMPARE(Image()->x(), -horizontalMax);
        }
        // Laying out again starts from the top left.
        pane->LayoutPane(layout);
        QCOMPARE(Image()->pos(), QPoint(0, 0));
        QCOMPARE(vertical->value(), 0);
        QCOMPARE(horizontal->value(), 0);
    }

    // Widening the window widens the clipping area, except in the realistic
    // display, where only the pane's background follows the window.
    void clippingAreaFollowsTheWindowUnlessRealistic_data() {
        QTest::addColumn<bool>("realistic");
        QTest::addColumn<QSize>("narrowArea");
        QTest::addColumn<QSize>("wideArea");
        QTest::newRow("window-filling") << false << QSize(307, 255) << QSize(427, 335);
        QTest::newRow("realistic") << true << QSize(169, 125) << QSize(169, 125);
    }
    void clippingAreaFollowsTheWindowUnlessRealistic() {
        QFETCH(bool, realistic);
        QFETCH(QSize, narrowArea);
        QFETCH(QSize, wideArea);
        InfoItems[kLogo]->SetBitmapData(PalmImageOf(BlankPicture(100, 100)));
        pane->ShowItem(kLogo);
        auto* clipper = pane->findChild<QWidget*>("picImageClipper");
        PaneLayout layout;
        layout.realisticSize = realistic;
        pane->LayoutPane(layout);
        QCOMPARE(clipper->size(), narrowArea);
        // 1800 twips (120 pixels) wider and 1200 twips (80 pixels) higher.
        layout.formWidth += 1800;
        layout.formHeight += 1200;
        pane->LayoutPane(layout);
        QCOMPARE(clipper->size(), wideArea);
        QCOMPARE(pane->size(), QSize(428, 376));
    }

    // Looking at bitmaps is no edit: every byte stays, nothing is signalled and
    // nothing is said; identical data are converted once.
    void viewingLeavesItemsUnchanged() {
        const std::string before[] = {ItemBytes(kLogo), ItemBytes(kTwin)};
        StepSpy changed(*session);
        QSignalSpy edited(pane, &ItemPane::edited);
        QSignalSpy goTo(pane, &ItemPane::goToItem);
        pane->ShowItem(kLogo);
        const qint64 picture = Image()->pixmap().cacheKey();
        pane->ShowItem(kTwin);
        QCOMPARE(Image()->pixmap().cacheKey(), picture);
        Bar("sclBitmapItem")->setValue(3);
        PaneLayout realistic;
        realistic.realisticSize = true;
        pane->LayoutPane(realistic);
        QVERIFY(Bar("sclBitmapItem")->isVisible());
        Bar("sclBitmapItem")->setValue(20);
        Bar("hsclBitmapItem")->setValue(5);
        QCOMPARE(ItemBytes(kLogo), before[0]);
        QCOMPARE(ItemBytes(kTwin), before[1]);
        QCOMPARE(changed.count() + edited.count() + goTo.count(), 0);
        QVERIFY(hooks->messages.empty());
        QVERIFY(Shown() == logo);
    }

    // A bitmap larger than the pane can hold on screen, or one whose rows are
    // damaged, shows its size and no picture: the previous item's picture would
    // pass for this one's. The item is left as it was.
    void unshowableBitmapShowsNoPicture_data() {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("message");
        QTest::newRow("wider than a side may be")
            << AsBytes(BlankImage(40000, 50, true)) << "40000 x 50"
            << "The bitmap of item 1 \"Logo\" is too large to be shown (40000 x 50 pixels).";
        // 8000 x 800 pixels need 800,000 bytes, beyond the largest picture made.
        QTest::newRow("more pixels than a picture may have")
            << AsBytes(BlankImage(8000, 800, false)) << "8000 x 800"
            << "The bitmap of item 1 \"Logo\" is too large to be shown (8000 x 800 pixels).";
        // Ten rows announced, none held: the size word 0 frames the record.
        std::vector<uint8_t> damaged{0, 32, 0, 10, 0, 4, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("rows missing") << AsBytes(damaged) << "32 x 10"
                                      << "Failed to export bitmap!";
    }
    void unshowableBitmapShowsNoPicture() {
        QFETCH(QByteArray, image);
        QFETCH(QString, size);
        QFETCH(QString, message);
        pane->ShowItem(kTwin);
        QVERIFY(!Image()->pixmap().isNull());
        InfoItems[kLogo]->SetBitmapData(std::vector<uint8_t>(image.begin(), image.end()));
        const std::string before = ItemBytes(kLogo);
        StepSpy changed(*session);
        pane->ShowItem(kLogo);
        QVERIFY(Image()->pixmap().isNull());
        const QStringList sides = size.split(" x ");
        QCOMPARE(LabelText("lblBMPWidth"), sides[0] + " pixels");
        QCOMPARE(LabelText("lblBMPHeight"), sides[1] + " pixels");
        QCOMPARE(hooks->MessageTexts(), std::vector<std::string>{message.toStdString()});
        QCOMPARE(ItemBytes(kLogo), before);
        QCOMPARE(changed.count(), 0);
        // The same data again: nothing new to convert, nothing said twice.
        pane->ShowItem(kLogo);
        QCOMPARE(hooks->messages.size(), size_t(1));
    }

    // "Load..." asks for a Windows bitmap, writes it into the item at once and
    // shows it; dropping a .bmp file on the pane does the same.
    void loadReplacesTheBitmap_data() {
        QTest::addColumn<bool>("byDrop");
        QTest::newRow("Load...") << false;
        QTest::newRow("dropped file") << true;
    }
    void loadReplacesTheBitmap() {
        QFETCH(bool, byDrop);
        const Picture arrow = ArtPicture({
            "#.........#.......................#",
            ".##.......##.....................##",
            "..###.....###...................###",
            "...####...####.................####",
            "..###.....###...................###",
            ".##.......##.....................##",
            "#.........#.......................#",
        });
        const std::vector<uint8_t> file = MakeWindowsBitmap(arrow);
        const std::string path = Path("arrow.bmp");
        WriteBytes(path, file);
        pane->ShowItem(kLogo);
        StepSpy changed(*session);
        if (byDrop) {
            Drop(FromPath(path));
        } else {
            hooks->openAnswers.push_back(path);
            Click("cmdBrowseBitmap");
            QCOMPARE(hooks->openRequests.size(), size_t(1));
            QCOMPARE(hooks->openRequests[0].filterSet, int16_t(3));
        }
        QCOMPARE(changed.count(), 1);
        QVERIFY(hooks->messages.empty());
        std::vector<uint8_t> expected;
        QVERIFY(!ImportWindowsBitmapData(file, expected));
        QVERIFY(InfoItems[kLogo]->RawData() == expected);
        QCOMPARE(InfoItems[kLogo]->GetType(), int16_t(kKindBitmap));
        QCOMPARE(InfoItems[kTwin]->RawData(), PalmImageOf(logo));  // only the shown item
        QVERIFY(pane->LastShownBitmap() == expected);
        QVERIFY(Shown() == arrow);
        QCOMPARE(LabelText("lblBMPWidth"), QString("35 pixels"));
        QCOMPARE(LabelText("lblBMPHeight"), QString("7 pixels"));
    }

    // A file that is refused, or a prompt or picture dialog that is cancelled,
    // leaves the item, the picture and the database as they were; a refusal
    // says why.
    void refusedLoadLeavesTheItem_data() {
        QTest::addColumn<QByteArray>("file");  // empty: the prompt is cancelled
        QTest::addColumn<bool>("byDrop");
        QTest::addColumn<QStringList>("messages");
        // One message: the item keeps its bitmap, and why.
        const QString keeps = "%1 was not loaded: item 1 \"Logo\" keeps its bitmap. ";
        const std::vector<uint8_t> good = MakeWindowsBitmap(NoisePicture(48, 30, 0.5, 3));
        const QStringList damaged{
            keeps +
            "The file is not a Windows bitmap that can be read: it is damaged, cut short "
            "or of another kind."};
        QTest::newRow("cut short")
            << AsBytes({good.begin(), good.begin() + 100}) << false << damaged;
        QTest::newRow("cut short, dropped")
            << AsBytes({good.begin(), good.begin() + 100}) << true << damaged;
        QTest::newRow("not a picture")
            << QByteArray("plain text, not a picture") << false
            << QStringList{keeps +
                           "The file is not a picture that can be read (PNG, JPEG, GIF, BMP, "
                           "WebP, TIFF or SVG)."};
        QTest::newRow("wider than a side may be")
            << AsBytes(MakeWindowsBitmap(BlankPicture(40000, 1))) << false
            << QStringList{keeps +
                           "The file gives the picture as 40000 x 1 pixels; width and "
                           "height must each be from 1 to 32767."};
        WindowsBitmapOptions colour;
        colour.bitCount = 24;
        // Any other picture goes to the picture dialog, here cancelled.
        QTest::newRow("24 bits a pixel, dialog cancelled")
            << AsBytes(MakeWindowsBitmap(BlankPicture(8, 8), colour)) << false << QStringList{};
        QTest::newRow("cancelled") << QByteArray() << false << QStringList{};
    }
    void refusedLoadLeavesTheItem() {
        QFETCH(QByteArray, file);
        QFETCH(bool, byDrop);
        QFETCH(QStringList, messages);
        const std::string path = Path("picture.bmp");
        WriteBytes(path, std::vector<uint8_t>(file.begin(), file.end()));
        pane->ShowItem(kLogo);
        const std::string before = ItemBytes(kLogo);
        const qint64 picture = Image()->pixmap().cacheKey();
        StepSpy changed(*session);
        const bool dialog = !file.isEmpty() && !IsOneBitWindowsBitmap(file) && messages.isEmpty();
        std::optional<WhenOpen<frmPicture>> cancel;
        if (dialog) cancel.emplace([](frmPicture* open) { open->reject(); });
        if (byDrop) {
            Drop(FromPath(path));
        } else {
            hooks->openAnswers.push_back(file.isEmpty() ? "" : path);
            Click("cmdBrowseBitmap");
        }
        cancel.reset();
        std::vector<std::string> expected;
        for (QString message : messages) {
            if (message.contains("%1")) message = message.arg(FromPath(path));
            expected.push_back(message.toStdString());
        }
        QCOMPARE(hooks->MessageTexts(), expected);
        QCOMPARE(ItemBytes(kLogo), before);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(Image()->pixmap().cacheKey(), picture);
        QCOMPARE(LabelText("lblBMPWidth"), QString("160 pixels"));
    }

    // Only a single local .bmp file is taken; anything else is left to the window.
    void otherDropsAreIgnored() {
        pane->ShowItem(kLogo);
        const std::string before = ItemBytes(kLogo);
        WriteBytes(Path("parts.pdb"), MakeWindowsBitmap(BlankPicture(8, 8)));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(FromPath(Path("parts.pdb")))});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pane, &enter);
        QVERIFY(!enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pane, &drop);
        QVERIFY(!drop.isAccepted());
        QCOMPARE(ItemBytes(kLogo), before);
    }

    // "Save Picture..." writes the bitmap as a one-bit Windows bitmap, which
    // reads back as the same picture and converts back to the same item data.
    void savesThePictureAsAWindowsBitmap() {
        pane->ShowItem(kLogo);
        const std::string before = ItemBytes(kLogo);
        StepSpy changed(*session);
        const std::string path = Path("saved.bmp");
        hooks->saveAnswers.push_back(path);
        Click("cmdSaveBitmap");
        QCOMPARE(hooks->saveRequests.size(), size_t(1));
        QCOMPARE(hooks->saveRequests[0].initialFile, std::string("Logo.bmp"));
        QCOMPARE(hooks->saveRequests[0].filterSet, int16_t(4));
        QVERIFY(hooks->messages.empty());

        QImage saved(FromPath(path), "BMP");
        QCOMPARE(saved.depth(), 1);
        QVERIFY(PictureOf(saved) == logo);
        const std::string bytes = ReadBytes(path);
        QCOMPARE(bytes.size(), size_t(62 + 20 * 160));
        std::vector<uint8_t> readBack;
        QVERIFY(!ImportWindowsBitmap(path, readBack));
        QVERIFY(readBack == InfoItems[kLogo]->RawData());
        QCOMPARE(ItemBytes(kLogo), before);
        QCOMPARE(changed.count(), 0);

        // Cancelled: nothing is written.
        hooks->saveAnswers.push_back("");
        Click("cmdSaveBitmap");
        // A folder that does not exist: the export says so.
        hooks->saveAnswers.push_back(Path("missing/saved.bmp"));
        Click("cmdSaveBitmap");
        QCOMPARE(hooks->MessageTexts(), std::vector<std::string>{"Failed to export bitmap!"});
        QVERIFY(!std::filesystem::exists(Path("missing")));
        QCOMPARE(ReadBytes(path), bytes);
    }

    // The commands act on the item shown; with none they refuse through the guard.
    void commandsWithoutABitmapItemAreRefused() {
        Click("cmdBrowseBitmap");
        pane->ShowItem(kLogo);
        InfoItems[kLogo]->SetType(kKindText);
        Click("cmdSaveBitmap");
        QCOMPARE(hooks->MessageTexts(), (std::vector<std::string>{"No Bitmap item is shown.",
                                                                  "No Bitmap item is shown."}));
        QVERIFY(hooks->openRequests.empty());
        QVERIFY(hooks->saveRequests.empty());
    }
};

QTEST_MAIN(BitmapPaneTest)
#include "test_bitmap_pane.moc"
