#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The new item the user asked for: its kind code (kKindList..kKindStock) and its
// name exactly as typed, which may be empty or carry blanks.
struct NewItemChoice {
    int16_t kind = 0;
    QString name;
};

// Asks for the kind and the name of an item to add. It gathers the choice and
// hands it back; it never changes the database itself.
class frmAddItem : public QDialog {
    Q_OBJECT
  public:
    explicit frmAddItem(QWidget* parent = nullptr);

    // Modal over parent: the chosen kind and the name as typed; nullopt when
    // cancelled (Cancel, Escape or the close box).
    static std::optional<NewItemChoice> Ask(QWidget* parent);

  public slots:
    void cmdDone_Click();
    void lstItemTypes_DblClick(QListWidgetItem* entry);

  private:
    void AcceptKind(const QListWidgetItem* entry);

    QLabel* lblCurList;
    QListWidget* lstItemTypes;
    QLabel* Label1;
    QLineEdit* txtItemName;
    QPushButton* cmdDone;
    QPushButton* cmdCancel;

    std::optional<NewItemChoice> answer;
};
