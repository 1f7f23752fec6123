#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// What the user chose to import: one item of a kind from a file, a run of Text
// items from a raw text item list, or a whole database image.
struct ImportChoice {
    enum class Action { Item, RawTextList, DatabaseImage };
    Action action = Action::Item;
    int16_t kind = 0;  // for Item: the kind code of the selected option button
    QString name;      // for Item: the name as typed (may be empty)
};

// The one place from which the user starts an import. It gathers the choice and
// hands it back; the window asks for the file and imports.
class frmImport : public QDialog {
    Q_OBJECT
  public:
    explicit frmImport(QWidget* parent = nullptr);

    // Modal over parent; nullopt for Cancel, Escape or the close box.
    static std::optional<ImportChoice> Ask(QWidget* parent);

    // The kind code of the first selected option button; 0 when none is.
    int16_t GetSelectedFormatType() const;

  public slots:
    void cmdImport_Click();
    void cmdMassTextImport_Click();
    void cmdImportNewDB_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    static constexpr int kKindCount = 5;

    QLabel* Label17;
    QLabel* Label17_1;
    QLineEdit* txtItemName;
    std::array<QRadioButton*, kKindCount> chkFormatType;
    QPushButton* cmdImport;
    QPushButton* cmdCancel;
    QPushButton* cmdImportNewDB;
    QPushButton* cmdMassTextImport;

    std::optional<ImportChoice> answer;
};
