#pragma once
// One station's program state: its open data files with their record buffers (ACC, AGT, ...),
// the request and the message line that its procedures share. A second Station in the
// same process is a second station on the same files.
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "data/accounts.hpp"
#include "data/agents.hpp"
#include "data/brokers.hpp"
#include "data/drivers.hpp"
#include "data/labels.hpp"
#include "data/order_extras.hpp"
#include "data/orders.hpp"
#include "data/payto.hpp"
#include "data/rates.hpp"
#include "data/tlcarriers.hpp"
#include "data/tldrivers.hpp"
#include "data/trailer_types.hpp"
#include "services/files/data_file.hpp"
#include "services/screen/screen.hpp"
#include "station/settings.hpp"

namespace zor::station {

// What a procedure is asked to do with the record in the buffer; Done once it did it.
enum class Request {
    Done,
    Add,
    Change,
    Delete,
    Lookup,              // a browse picks a record for a form's field
    AddIntoPlaceholder,  // a form fills in a record its browse added with the next number
};

struct Station {
    explicit Station(files::FileEnv& fileEnv)
        // clang-format off
        : env(fileEnv),
          accounts(env, data::ACCOUNTS), agents(env, data::AGTSLS), brokers(env, data::BRKCAR),
          drivers(env, data::DRVRCONT), orders(env, data::ORDERS), payto(env, data::PAYTO),
          rates(env, data::RATES), tlcarriers(env, data::TLCAR), tldrivers(env, data::TLDRV),
          labels(env, data::LABELS), trailerTypes(env, data::TRLRTYPE), orderExtras(orders, data::ORX) {}
    Station(const Station&) = delete;
    // clang-format on
    Station& operator=(const Station&) = delete;

    files::FileEnv& env;
    files::TypedFile<data::AccountsRecord> accounts;
    files::TypedFile<data::AgentsRecord> agents;
    files::TypedFile<data::BrokersRecord> brokers;
    files::TypedFile<data::DriversRecord> drivers;
    files::TypedFile<data::OrdersRecord> orders;
    files::TypedFile<data::PaytoRecord> payto;
    files::TypedFile<data::RatesRecord> rates;
    files::TypedFile<data::TlCarriersRecord> tlcarriers;
    files::TypedFile<data::TlDriversRecord> tldrivers;
    files::TypedFile<data::LabelsRecord> labels;
    files::TypedFile<data::TrailerTypesRecord> trailerTypes;
    // The freight-bill companion of the orders: it opens after ORDERS.DAT, inside it.
    files::TypedFile<data::OrderExtrasRecord> orderExtras;

    // Every data file of the station, a companion after its host.
    std::array<files::DataFile*, 12> allFiles() {
        return {&accounts, &agents,     &brokers,   &drivers, &orders,       &payto,
                &rates,    &tlcarriers, &tldrivers, &labels,  &trailerTypes, &orderExtras};
    }
    // The station's file of a layout: browses, look-ups, lists and the programs' file lists
    // name a layout, and this is the one place that knows which member holds it.
    files::DataFile& fileOf(const files::FileLayout& layout) {
        for (files::DataFile* file : allFiles())
            if (&file->layout() == &layout) return *file;
        throw std::logic_error("the station has no file of the layout " + std::string(layout.prefix));
    }

    // The record buffers by their prefixes.
    data::AccountsRecord& ACC = accounts.rec;
    data::AgentsRecord& AGT = agents.rec;
    data::BrokersRecord& BRC = brokers.rec;
    data::DriversRecord& DRV = drivers.rec;
    data::OrdersRecord& ORD = orders.rec;
    data::PaytoRecord& PTO = payto.rec;
    data::RatesRecord& RAT = rates.rec;
    data::TlCarriersRecord& TLC = tlcarriers.rec;
    data::TlDriversRecord& TLD = tldrivers.rec;
    data::LabelsRecord& LAB = labels.rec;
    data::TrailerTypesRecord& TTY = trailerTypes.rec;
    data::OrderExtrasRecord& ORX = orderExtras.rec;

    Request REQUEST = Request::Done;
    // The 30-character message line of the update forms.
    std::string MESSAGE;
    // What was last typed into the rate calculator: kept for the whole run, zero at start.
    struct RateCalcEntries {
        std::int32_t CALCWEIGHT = 0;  // actual weight of the shipment
        std::uint8_t UNDERBREAK = 0;  // weight break under it, in thousands
        std::int16_t UNDERRATE = 0;   // its rate, cents per hundred
        std::uint8_t OVERBREAK = 0;   // weight break over it, in thousands
        std::int16_t OVERRATE = 0;    // its rate, cents per hundred
    } CALC;

    // zor.toml as the program read it when it started. A station without it (one a test
    // makes) reads the file whenever it is asked.
    std::optional<Settings> startSettings;
    SettingsResult installation() const {
        return startSettings ? SettingsResult{*startSettings, {}} : loadSettings(env.dataDir());
    }

    // The display and keyboard of this station: set by the main procedure, or by a test.
    screen::Screen* scr = nullptr;
    screen::Screen& screen() const {
        if (!scr) throw std::logic_error("the station has no screen");
        return *scr;
    }
};

}  // namespace zor::station
