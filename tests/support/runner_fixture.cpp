#include "support/runner_fixture.h"

namespace testing_support {

RunnerFixture::RunnerFixture(driver::RunnerOptions options) {
    if (!options.dataDir) options.dataDir = data_.path();
    if (!options.now) options.now = "2026-12-01 09:00:00";
    if (options.addinFilePath.empty()) options.addinFilePath = VELLUMAX_TEST_ADDIN_FILE;
    runner_ = std::make_unique<driver::Runner>(options, out_);
}

std::string RunnerFixture::run(const std::string& script) {
    out_.str("");
    runner_->run(script, data_.path());
    return out_.str();
}

}  // namespace testing_support
