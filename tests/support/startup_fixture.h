// A start-up on a temporary copy of the sample application folder: APPDATA, ODBCINI and the
// program's own folder all point into it, so no start-up touches the user's data sources,
// settings or files.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/paths.h"
#include "data/command_line.h"
#include "support/fixture.h"
#include "ui/kestrin.h"

namespace kestrin_test {

class StartupFolder {
 public:
  StartupFolder() {
    namespace fs = std::filesystem;
    fs::create_directories(AppFolder());
    fs::copy(std::string(KESTRIN_SAMPLE_APPDATA_DIR) + "/VORANT", AppFolder(), fs::copy_options::recursive);
    fs::create_directories(BinDir());
    if (const char* old = getenv("APPDATA")) saved_ = old, hadAppData_ = true;
    setenv("APPDATA", (odbc_.Dir() + "/appdata").c_str(), 1);
    const std::string bin = BinDir() + "/";
    RedirectExecutableFolder([bin] { return bin; });
  }
  ~StartupFolder() {
    form_.reset();
    KestrinForm = nullptr;
    RedirectExecutableFolder({});
    SetCommandLine({});
    if (hadAppData_) setenv("APPDATA", saved_.c_str(), 1);
    else unsetenv("APPDATA");
  }
  StartupFolder(const StartupFolder&) = delete;
  StartupFolder& operator=(const StartupFolder&) = delete;

  const std::string& Dir() const { return odbc_.Dir(); }
  std::string AppFolder() const { return odbc_.Dir() + "/appdata/VORANT"; }
  std::string FamilyFile() const { return AppFolder() + "/DATA/vorant.mdb"; }
  std::string SiteFile() const { return AppFolder() + "/stanoviste.mdb"; }
  std::string BinDir() const { return odbc_.Dir() + "/bin"; }
  std::string LanguageIni() const { return BinDir() + "/language.ini"; }
  std::string OdbcIni() const { return odbc_.OdbcIni(); }

  // Creates the main window and runs its creation handler with these parameters, as the
  // program does; a failure that ends the handler is returned, not thrown.
  TKestrinForm& Start(std::vector<std::string> parameters = {}) {
    parameters.insert(parameters.begin(), BinDir() + "/kestrin");
    SetCommandLine(std::move(parameters));
    form_.reset();
    form_ = std::make_unique<TKestrinForm>();
    KestrinForm = form_.get();
    failure.clear();
    try {
      form_->DoCreate();
    } catch (const std::exception& e) {
      failure = e.what();
    }
    return *form_;
  }
  TKestrinForm& W() { return *form_; }
  // Ends the window, closing its connections.
  void Stop() {
    form_.reset();
    KestrinForm = nullptr;
  }

  std::string failure;  // the message of a failure that ended the creation handler

 private:
  OdbcFixture odbc_;
  std::string saved_;
  bool hadAppData_ = false;
  std::unique_ptr<TKestrinForm> form_;
};

}  // namespace kestrin_test
