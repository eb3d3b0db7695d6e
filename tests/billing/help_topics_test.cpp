// Every help topic the freight-bill screens and fields name is in zor.hlp, so F1 never shows
// an empty help window.
#include "billing/order_browse.hpp"
#include "billing_fixture.hpp"
#include "services/screen/help_file.hpp"

namespace zor::billing::testing {
namespace {

class HelpTopics : public BillingTest {};

TEST_F(HelpTopics, EveryScreenAndFieldOfTheFreightBillsHasItsTopic) {
    screen::HelpFile help;
    ASSERT_TRUE(help.load(std::filesystem::path(ZOR_SOURCE_DIR) / "help" / "zor.hlp"));
    std::vector<std::string> named = {
        "billmain", "billready", "billpay", "billcopy", "billrate", "billbilled", SHOWORD_BROWSE().window.help};
    for (const auto& page : {orderPage1(st), orderPage2(st)}) {
        named.push_back(page.help);
        for (const auto& f : page.fields)
            if (!f.decl.help.empty()) named.push_back(f.decl.help);
    }
    for (const std::string& topic : named) EXPECT_TRUE(help.topic(topic)) << "no topic [" << topic << "]";
}

}  // namespace
}  // namespace zor::billing::testing
