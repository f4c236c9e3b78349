#pragma once

#include <memory>
#include <sstream>
#include <string>

#include "driver/runner.h"
#include "support/temp_folder.h"

namespace vellumax {
class Addin;
}

namespace testing_support {

// The options with an add-in made in process from the linked add-in, as a host that links it
// does; `addin` follows the add-in of every start of the host.
driver::RunnerOptions withLinkedAddin(driver::RunnerOptions options, vellumax::Addin*& addin,
                                      std::string addinFile = VELLUMAX_TEST_ADDIN_FILE);

// The add-in connected to the engine as vellumax-run starts them, with a
// fresh data folder and a fixed clock; scripts drive it line by line.
class RunnerFixture {
public:
    explicit RunnerFixture(driver::RunnerOptions options = {},
                           std::string addinFile = VELLUMAX_TEST_ADDIN_FILE);

    // Runs script lines and returns what they printed.
    std::string run(const std::string& script);
    driver::Runner& runner() { return *runner_; }
    vellumax::Addin& addin() { return *addin_; }
    const TempFolder& data() const { return data_; }
    std::string settingsFile() const { return data_.path() + "/VellumaxExcel/Settings.dat"; }

private:
    TempFolder data_;
    std::ostringstream out_;
    vellumax::Addin* addin_ = nullptr;
    std::unique_ptr<driver::Runner> runner_;
};

}  // namespace testing_support
