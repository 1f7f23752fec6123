#pragma once

#include <QDialog>
#include <QUrl>
#include <functional>

class QLabel;
class QPushButton;

// One window in two roles: the splash screen while the program starts, and the
// about box. It shows the product picture, the version, a notice line and the web
// address; only in the about role (OK visible) is the address a working link.
class frmSplash : public QDialog {
    Q_OBJECT
  public:
    explicit frmSplash(bool aboutRole, QWidget* parent = nullptr);

    // The splash screen: shown without waiting and drawn at once.
    static void ShowSplash();
    static void CloseSplash();
    // The about box, modal over parent.
    static void ShowAbout(QWidget* parent);

    static QString WebAddress();
    // Opens a web address; the desktop's browser unless a test replaces it.
    static std::function<bool(const QUrl&)> OpenUrl;

  public slots:
    void cmdDone_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool IsAboutRole() const;
    void SetLinkLook(bool hot);
    void ResetLinkLabel();
    void lblCompanyProduct_Click();
    void OpenWebPage(const QString& address);

    QLabel* Image1;
    QLabel* lblVersion;
    QLabel* Label1;
    QLabel* lblCompanyProduct;
    QPushButton* cmdDone;
    bool linkHot_ = false;
};
