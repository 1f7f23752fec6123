#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// Lets the user choose the database's target application and edit its title in
// one step. Talks to its callers only through gDialogResult: on entry slot 0 is
// the current row and slot 1 the title; on exit slot 0 is the chosen row (-1 when
// the window was closed without Done) and slot 1 the title from the name box.
class frmDBType : public QDialog {
    Q_OBJECT
  public:
    explicit frmDBType(QWidget* parent = nullptr);

    // Shows the dialog modally over parent.
    static void ShowModal(QWidget* parent);

  public slots:
    void cmdDone_Click();

  private:
    void Form_Load();

    QLabel* Label1;
    QLineEdit* txtItemName;
    QLabel* lblCurList;
    QListWidget* lstItemTypes;
    QPushButton* cmdDone;
};
