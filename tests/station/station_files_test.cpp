// The station's files: one for every layout of the installation, found by its layout, and
// the companion opened after its host.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "data/all_files.hpp"
#include "support/station_fixture.hpp"

namespace zor::station {
namespace {

TEST(StationFiles, EveryLayoutHasOneFileOfItsOwnAndACompanionComesAfterItsHost) {
    testing::DataDir dir;
    testing::HeadlessStation station(dir);
    Station& st = station.st;

    // Holds the addresses of the files found; an insert that adds nothing means that two layouts
    // led to the same file.
    std::set<const files::DataFile*> found;
    for (const files::FileLayout* layout : data::allLayouts()) {
        SCOPED_TRACE(data::layoutName(*layout));
        files::DataFile& file = st.fileOf(*layout);
        EXPECT_EQ(&file.layout(), layout);
        EXPECT_TRUE(file.isOpen());
        EXPECT_TRUE(found.insert(&file).second) << "two layouts answered with one file";
    }
    // No file was found twice, so equal counts mean that none of the station's files is left
    // without a layout.
    EXPECT_EQ(found.size(), st.allFiles().size()) << "a station file no layout of the installation names";

    const auto all = st.allFiles();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const files::FileLayout* host = all[i]->layout().host;
        if (!host) continue;
        bool hostBefore = false;
        // Looks only at the files ahead of this one and compares layouts by address; a companion
        // in first place has nothing before it and fails.
        for (std::size_t j = 0; j < i; ++j) hostBefore = hostBefore || &all[j]->layout() == host;
        EXPECT_TRUE(hostBefore) << data::layoutName(all[i]->layout()) << " opens before its host";
    }
}

TEST(StationFiles, ALayoutTheStationDoesNotKeepIsALogicError) {
    testing::DataDir dir;
    testing::HeadlessStation station(dir);
    // A layout made here belongs to no station file, so fileOf must throw instead of returning
    // some other file.
    const files::FileLayout stranger{"OTHER.DAT", "OTH", 8, {}, {}};
    EXPECT_THROW(station.st.fileOf(stranger), std::logic_error);
}

}  // namespace
}  // namespace zor::station
