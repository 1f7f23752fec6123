#pragma once

// A bitmap pane on its own, for the tests that drive it: placed in a plain
// window of the editor's opening size, over an edit session of its own.

#include <QWidget>
#include <memory>

#include "BitmapPane.h"
#include "EditSession.h"

struct BitmapPaneHost {
    std::unique_ptr<EditSession> session;
    std::unique_ptr<QWidget> host;
    BitmapPane* pane = nullptr;

    // After the items are in place: the pane is shown empty, no item yet.
    void OpenPane() {
        host = std::make_unique<QWidget>();
        host->resize(640, 450);
        session = std::make_unique<EditSession>();
        pane = new BitmapPane(*session, host.get());
        pane->LayoutPane(PaneLayout{});
        host->show();
    }
    void ClosePane() {
        host.reset();
        pane = nullptr;
    }
};
