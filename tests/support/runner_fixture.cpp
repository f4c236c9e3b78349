/*
 * Sets up an in-process host for script-driven tests, filling in the options the caller left unset
 * and returning each script's output separately.
 */
#include "support/runner_fixture.h"

#include "host/addin_object.h"

namespace testing_support {

driver::RunnerOptions withLinkedAddin(driver::RunnerOptions options, vellumax::Addin*& addin,
                                      std::string addinFile) {
    options.createAddin = vellumax::linkedAddinMaker(addin, std::move(addinFile));
    return options;
}

RunnerFixture::RunnerFixture(driver::RunnerOptions options, std::string addinFile) {
    if (!options.dataDir) options.dataDir = data_.path();
    if (!options.now) options.now = "2026-12-01 09:00:00";
    // With a caller's own createAddin, addin_ stays null, so addin() must not be used.
    if (!options.createAddin)
        options = withLinkedAddin(std::move(options), addin_, std::move(addinFile));
    runner_ = std::make_unique<driver::Runner>(options, out_);
}

std::string RunnerFixture::run(const std::string& script) {
    // All runs share one stream, so earlier text is dropped first.
    out_.str("");
    runner_->run(script, data_.path());
    return out_.str();
}

}  // namespace testing_support
