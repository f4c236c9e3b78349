#pragma once

#include <memory>
#include <sstream>
#include <string>

#include "driver/runner.h"
#include "support/temp_folder.h"

namespace testing_support {

// The add-in connected to the engine as vellumax-run starts them, with a
// fresh data folder and a fixed clock; scripts drive it line by line.
class RunnerFixture {
public:
    explicit RunnerFixture(driver::RunnerOptions options = {});

    // Runs script lines and returns what they printed.
    std::string run(const std::string& script);
    driver::Runner& runner() { return *runner_; }
    const TempFolder& data() const { return data_; }
    std::string settingsFile() const { return data_.path() + "/VellumaxExcel/Settings.dat"; }

private:
    TempFolder data_;
    std::ostringstream out_;
    std::unique_ptr<driver::Runner> runner_;
};

}  // namespace testing_support
