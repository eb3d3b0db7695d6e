// The PostgreSQL engine's bulk loads and key rebuilds. A bulk load keeps the indexes (dropping
// them would lock out the stations that read the file meanwhile), but into an empty file a
// clash shows at the commit and writes nothing, as where the keys are built after the rows.
// A rebuild needs the file to itself: no other station's connection may be open on it.
#include <algorithm>
#include <string>

#include "services/files/pg_engine.hpp"
#include "services/files/pg_layout.hpp"
#include "services/files/pg_others.hpp"
#include "services/files/schema.hpp"

namespace zor::files {
namespace {

constexpr int REWRITE_CHUNK = 2000;
constexpr int BULK_ROWS = 1000;
constexpr int BULK_PARAMETERS = 30000;
constexpr const char* UNIQUE_VIOLATION = "23505";
constexpr const char* LOCK_NOT_AVAILABLE = "55P03";

using pg_layout::tableName;

std::string qualified(const Storage& s, const FileLayout& layout, std::string_view part) {
    return pg_layout::table(s, layout, part);
}

}  // namespace

bool PgEngine::beginBulk(bool joined, bool intoEmpty) {
    bulkIntoEmpty_ = intoEmpty;
    bulkClash_ = false;
    return joined || begin();
}

// Many rows to a statement: the parameters' limit (65535) and the statement's size allow some
// thousand; one round trip each instead of one per row.
bool PgEngine::addToBulk(std::int64_t pos, const std::vector<KeyValue>& keys, std::span<const unsigned char> sealed) {
    bulkRows_.int8(pos).bytes(sealed);
    for (const KeyValue& k : keys) bulkRows_.keyValue(k);
    const int perStatement = std::min<int>(BULK_ROWS, BULK_PARAMETERS / static_cast<int>(2 + keys.size()));
    if (++bulkCount_ < perStatement) return true;
    return !failed(flushBulk());
}

pg::Result PgEngine::flushBulk() {
    std::string sql = "INSERT INTO " + records_ + "(pos, body";
    for (const KeyDesc& k : layout_.keys) sql += ", " + schema::keyColumn(k);
    sql += ") VALUES ";
    const std::size_t columns = 2 + layout_.keys.size();
    int n = 0;
    for (int row = 0; row < bulkCount_; ++row) {
        sql += row ? ",(" : "(";
        for (std::size_t c = 0; c < columns; ++c) sql += (c ? ",$" : "$") + std::to_string(++n);
        sql += ")";
    }
    // A clash is left out without ending the transaction; the rows written tell that there was one.
    sql += " ON CONFLICT DO NOTHING";
    flushing_ = true;
    pg::Result r = run(sql, bulkRows_);
    flushing_ = false;
    if (r.ok()) {
        // A clash shows at the commit, as where the keys are built after the rows.
        if (r.affected() < bulkCount_) bulkClash_ = true;
        if (r.affected() > 0) link_->wrote = true;
    }
    dropBulk();
    return r;
}

void PgEngine::dropBulk() {
    bulkRows_.clear();
    bulkCount_ = 0;
}

Written PgEngine::endBulk(bool joined, bool) {
    if (bulkCount_ && failed(flushBulk())) {
        bulkIntoEmpty_ = bulkClash_ = false;
        rollback();
        return Written::Failed;
    }
    bulkIntoEmpty_ = false;
    if (bulkClash_) {
        bulkClash_ = false;
        rollback();
        return Written::Duplicate;
    }
    if (joined) return Written::Done;
    pg::Params p;
    p.text(schema::recordsTable(layout_));
    if (failed(run("UPDATE " + positions_ + " SET last = greatest(last, (SELECT coalesce(max(pos), 0) FROM " +
                       records_ + ")) WHERE name = $1",
                   p))) {
        rollback();
        return Written::Failed;
    }
    return commit() ? Written::Done : Written::Failed;
}

void PgEngine::abandonBulk(bool) {
    bulkIntoEmpty_ = bulkClash_ = false;
    dropBulk();
    rollback();
}

int PgEngine::rebuild(const std::vector<const FileLayout*>& layouts, bool moveDamagedAside,
                      const OpenSealed& openSealed, std::int64_t& moved, std::string& text) {
    moved = 0;
    const Storage& s = env_.storage();
    if (const int others = pg::othersOpen(*conn_, {link_->channel}, text); others != OK) return others;
    forgetStatements();
    if (!begin()) return text = failText_, STORAGE_ERROR;
    int code = OK;
    // One statement, prepared; or (several) several statements in one text, as they are.
    auto step = [&](const std::string& sql, const pg::Params& p = pg::Params(), bool several = false) {
        if (code != OK) return pg::Result();
        pg::Result r = several ? conn_->script(sql) : conn_->run(sql, p);
        if (!r.ok()) {
            const std::string state = r.sqlState();
            failed(r);
            text = failText_;
            code = state == UNIQUE_VIOLATION     ? DUPLICATE_KEY
                   : state == LOCK_NOT_AVAILABLE ? EXCLUSIVE_ACCESS
                                                 : STORAGE_ERROR;
            if (code == EXCLUSIVE_ACCESS) text.clear();
        }
        return r;
    };
    const std::string meta = qualified(s, layout_, "meta");
    auto putMeta = [&](const std::string& name, const std::string& value) {
        pg::Params p;
        p.text(name).bytes({reinterpret_cast<const unsigned char*>(value.data()), value.size()});
        step("INSERT INTO " + meta +
                 "(name, value) VALUES($1, $2) ON CONFLICT (name) DO UPDATE SET value = excluded.value",
             p);
    };

    for (const FileLayout* t : layouts) {
        const std::string recordsName = tableName(*t, schema::recordsTable(*t));
        const std::string records = qualified(s, *t, schema::recordsTable(*t));
        pg::Params which;
        which.text(s.schema).text(recordsName);
        pg::Result columns = step(
            "SELECT column_name FROM information_schema.columns WHERE table_schema = $1 AND table_name = $2", which);
        if (code != OK) break;
        if (columns.rows() == 0 && t->host) {
            // A companion declared after its host file was made: its tables start empty.
            step(pg_layout::createRecordTablesSql(s, *t), pg::Params(), true);
            for (const KeyDesc& key : t->keys) step(pg_layout::createIndexSql(s, *t, key));
            pg::Params position;
            position.text(schema::recordsTable(*t));
            step("INSERT INTO " + qualified(s, layout_, "positions") +
                     "(name, last) VALUES($1, 0) ON CONFLICT DO NOTHING",
                 position);
            putMeta(schema::metaName(*t, "prefix"), std::string(t->prefix));
            putMeta(schema::metaName(*t, "record_length"), std::to_string(t->recordLength));
        } else {
            step("LOCK TABLE " + records + " IN ACCESS EXCLUSIVE MODE NOWAIT");
            pg::Result indexes = step(
                "SELECT i.relname FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid JOIN pg_class r ON r.oid = "
                "x.indrelid JOIN pg_namespace n ON n.oid = r.relnamespace WHERE n.nspname = $1 AND r.relname = $2 AND "
                "NOT x.indisprimary",
                which);
            for (int i = 0; code == OK && i < indexes.rows(); ++i)
                step("DROP INDEX " + pg::Connection::quoteName(s.schema) + "." +
                     pg::Connection::quoteName(indexes.text(i, 0)));
            if (moveDamagedAside)
                step("CREATE TABLE IF NOT EXISTS " + qualified(s, *t, schema::quarantineTable(*t)) +
                     "(pos bigint PRIMARY KEY, body bytea NOT NULL, moved double precision NOT NULL)");
            for (const KeyDesc& key : t->keys)
                step("ALTER TABLE " + records + " ADD COLUMN IF NOT EXISTS " + schema::keyColumn(key) +
                     pg_layout::keyColumnType(*t, key));

            // Every key column again from the deciphered record, a chunk of rows at a time.
            std::string update = "UPDATE " + records + " SET ";
            for (std::size_t i = 0; i < t->keys.size(); ++i)
                update += (i ? ", " : "") + schema::keyColumn(t->keys[i]) + " = $" + std::to_string(i + 2);
            update += " WHERE pos = $1";
            if (t->keys.empty()) update.clear();
            std::vector<unsigned char> record(t->recordLength);
            KeyValue value;
            std::int64_t after = 0;
            int got = REWRITE_CHUNK;
            while (code == OK && got == REWRITE_CHUNK) {
                pg::Params chunkFrom;
                chunkFrom.int8(after).int8(REWRITE_CHUNK);
                pg::Result chunk =
                    step("SELECT pos, body FROM " + records + " WHERE pos > $1 ORDER BY pos LIMIT $2", chunkFrom);
                got = chunk.rows();
                for (int i = 0; code == OK && i < got; ++i) {
                    const std::int64_t pos = chunk.int64(i, 0);
                    const auto sealed = chunk.bytes(i, 1);
                    after = pos;
                    // A damaged record keeps the key values it has, unless a repair moves it
                    // aside, body and position as they were, for someone who can look into it.
                    if (!openSealed(*t, pos, sealed, record.data())) {
                        if (!moveDamagedAside) continue;
                        pg::Params keep;
                        keep.int8(pos).bytes(sealed).float8(nowSeconds());
                        step("INSERT INTO " + qualified(s, *t, schema::quarantineTable(*t)) +
                                 "(pos, body, moved) VALUES($1, $2, $3) ON CONFLICT (pos) DO UPDATE SET body = "
                                 "excluded.body, moved = excluded.moved",
                             keep);
                        pg::Params drop;
                        drop.int8(pos);
                        step("DELETE FROM " + records + " WHERE pos = $1", drop);
                        ++moved;
                        continue;
                    }
                    if (update.empty()) continue;
                    pg::Params keys;
                    keys.int8(pos);
                    for (const KeyDesc& k : t->keys) {
                        keyValueOf(t->fields[k.field], k, record.data(), value);
                        keys.keyValue(value);
                    }
                    step(update, keys);
                }
            }
            for (const KeyDesc& key : t->keys) step(pg_layout::createIndexSql(s, *t, key));
        }
        putMeta(schema::metaName(*t, "keys"), schema::keyDeclarations(*t));
    }
    link_->wrote = true;
    if (code == OK && !commit()) {
        code = STORAGE_ERROR;
        text = failText_;
    }
    if (code != OK) rollback();
    forgetStatements();
    return code;
}

}  // namespace zor::files
