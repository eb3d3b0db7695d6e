/*
 * Gives the names shown beside the codes on the order form, as text of exactly the width asked
 * for. Each function passes lookUp the file, the place for the code and the text to take from the
 * record found. The read goes through the file's own buffer in the station, so the record held
 * there before is lost.
 */
#include "billing/party_names.hpp"

namespace zor::billing {
namespace {

// Finds the record of a code by the file's code key (key 0) and gives the text read from it.
template <class File, class Set, class Text>
std::string lookUp(File& file, std::int16_t code, std::size_t width, Set setCode, Text textOf) {
    // Code 0 stands for no party: the text stays blank and no file is read.
    std::string text;
    if (code != 0) {
        file.clear();
        setCode(file.rec, code);
        file.get(0);
        // Any other file error shows the same text as a missing record.
        text = file.error() == files::OK ? textOf(file.rec) : std::string(NOT_ON_FILE);
    }
    // Pads or cuts, so the blanks cover whatever stood there.
    text.resize(width, ' ');
    return text;
}

}  // namespace

std::string accountName(station::Station& st, std::int16_t code, std::size_t width) {
    return lookUp(
        st.accounts, code, width, [](auto& r, std::int16_t c) { r.ACCTCODE = c; },
        [](const auto& r) { return r.COMPANY.trimmed(); });
}

// City and state are cut as one text, so a long city takes room from the state.
std::string accountCity(station::Station& st, std::int16_t code, std::size_t width) {
    return lookUp(
        st.accounts, code, width, [](auto& r, std::int16_t c) { r.ACCTCODE = c; },
        [](const auto& r) { return r.CITY.trimmed() + ", " + r.STATE.trimmed(); });
}

std::string driverName(station::Station& st, std::int16_t code, std::size_t width) {
    return lookUp(
        st.drivers, code, width, [](auto& r, std::int16_t c) { r.DRVCODE = c; },
        [](const auto& r) { return r.NAME.trimmed(); });
}

std::string carrierName(station::Station& st, std::int16_t code, std::size_t width) {
    return lookUp(
        st.tlcarriers, code, width, [](auto& r, std::int16_t c) { r.TLCCODE = c; },
        [](const auto& r) { return r.COMPANY.trimmed(); });
}

std::string brokerName(station::Station& st, std::int16_t code, std::size_t width) {
    return lookUp(
        st.brokers, code, width, [](auto& r, std::int16_t c) { r.BRKCODE = c; },
        [](const auto& r) { return r.COMPANY.trimmed(); });
}

std::string agentName(station::Station& st, std::int16_t code, std::size_t width) {
    return lookUp(
        st.agents, code, width, [](auto& r, std::int16_t c) { r.AGTCODE = c; },
        [](const auto& r) { return r.NAME.trimmed(); });
}

}  // namespace zor::billing
