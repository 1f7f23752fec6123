#pragma once

// What the main window's test programs share: a temporary folder that is also
// the current and the settings folder, fresh globals, scripted platform hooks,
// and the window found control by control.

#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "EditSession.h"
#include "Globals.h"
#include "ItemStore.h"
#include "KeyboardFocusStyle.h"
#include "ScriptedPlatformHooks.h"
#include "SpreadGrid.h"
#include "SystemCalls.h"
#include "TargetApps.h"
#include "TestEnvironment.h"
#include "clsDatabase.h"
#include "frmMain.h"

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

inline void AddItem(const std::string& name, int16_t kind) {
    int32_t index = GetItemCount();
    auto item = std::make_unique<clsVellixItem>();
    item->FillDefaultItemStruct(kind, name);
    gDatabase->AppendInfoItem(name, std::move(item), false, index);
}

// A database of six items: 0 Contents (children 1, 2, 3), 1..5 of every kind.
inline void BuildFixture(const std::string& path) {
    gDatabase->TargetApp = 0;
    gDatabase->AddNewDatabase();
    InfoItems[0]->Name = "Parts";
    AddItem("Fasteners", kKindList);
    AddItem("About", kKindText);
    AddItem("Sizes", kKindTable);
    AddItem("Widget", kKindStock);
    AddItem("Logo", kKindBitmap);
    InfoItems[0]->SetList("1,2,3");
    InfoItems[1]->SetList("4,5");
    InfoItems[2]->SetText("Line one\r\nLine two");
    gDatabase->InfoPalmName = "PartsDB";
    gDatabase->SetFileName(path);
    QVERIFY(gDatabase->SaveDatabase(false));
    ResetAllGlobalsForTests();
    InitTargetApps();
}

// The steps an edit session records from the spy's making on.
class StepSpy {
  public:
    explicit StepSpy(const EditSession& session)
        : session_(session), start_(session.History().StepCount()) {}
    int count() const { return static_cast<int>(session_.History().StepCount() - start_); }

  private:
    const EditSession& session_;
    size_t start_;
};

struct MainWindowHarness {
    std::unique_ptr<QTemporaryDir> dir;
    ScriptedPlatformHooks* hooks = nullptr;
    std::unique_ptr<frmMain> window;

    // Called from the test class's init(); hooks may be a scripted subclass.
    void Init(std::unique_ptr<ScriptedPlatformHooks> scripted =
                  std::make_unique<ScriptedPlatformHooks>()) {
        dir = std::make_unique<QTemporaryDir>();
        std::filesystem::current_path(dir->path().toStdString());
        SetEnvironmentValue("XDG_CONFIG_HOME", Path("config"));
        // Recovery copies stay in the test's folder, never among the user's.
        SetEnvironmentValue("XDG_STATE_HOME", Path("state"));
        ResetAllGlobalsForTests();
        InitTargetApps();
        hooks = scripted.get();
        InstallPlatformHooks(std::move(scripted));
        // The style the program itself runs with.
        ShowKeyboardFocus();
    }
    void Cleanup() {
        window.reset();
        InstallPlatformHooks(nullptr);
        ResetAllGlobalsForTests();
    }

    std::string Path(const char* name) const { return dir->filePath(name).toStdString(); }
    template <typename T>
    T* Control(const char* name) const {
        T* control = window->findChild<T*>(name);
        if (!control) qFatal("no control %s", name);
        return control;
    }
    // The fixture read into the globals, for a part of the window driven alone.
    void ReadFixture() {
        BuildFixture(Path("parts.pdb"));
        gDatabase->SetFileName(Path("parts.pdb"));
        QVERIFY(gDatabase->OpenDatabase(false));
    }
    SpreadGrid* Grid() const { return Control<SpreadGrid>("grdVellixItems"); }
    void Open(const std::string& path) {
        gDatabase->SetFileName(path);
        window = std::make_unique<frmMain>();
        window->Form_Load();
        window->show();
    }
    void Visit(int32_t item) {
        int32_t row = item + 1;
        window->GoToItemRow(row);
    }
};
