#include "platform/db/CSqliteRtreeLoader.h"

#include "platform/base/BigEndian.h"
#include "platform/db/CSqliteDatabase.h"
#include "platform/db/CSqliteStatement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr size_t kNodeHeaderBytes = 4;
constexpr size_t kCellBytes = 8 + 4 * 4;

struct Box {
    float minX;
    float maxX;
    float minY;
    float maxY;

    void Take(const Box& other)
    {
        minX = std::min(minX, other.minX), maxX = std::max(maxX, other.maxX);
        minY = std::min(minY, other.minY), maxY = std::max(maxY, other.maxY);
    }
};

// An entry of a node: a point's row id and the point's index among those given, or a child node's number.
struct Cell {
    int64_t id;
    Box box;
    uint32_t source = 0;
};

// A box of 32-bit floats holds its double: the low edge rounds down, the high edge up.
float RoundedDown(double value)
{
    const float rounded = static_cast<float>(value);
    return rounded > value ? std::nextafter(rounded, -std::numeric_limits<float>::infinity()) : rounded;
}

float RoundedUp(double value)
{
    const float rounded = static_cast<float>(value);
    return rounded < value ? std::nextafter(rounded, std::numeric_limits<float>::infinity()) : rounded;
}

// The position of a cell of a 65536 x 65536 grid along a Hilbert curve through it: points near each
// other on the curve are near each other on the map, so consecutive points make compact nodes.
uint32_t HilbertIndex(uint32_t x, uint32_t y)
{
    constexpr uint32_t kSide = 1u << 16;
    uint32_t index = 0;
    for (uint32_t s = kSide / 2; s > 0; s /= 2) {
        const uint32_t rx = (x & s) != 0 ? 1 : 0;
        const uint32_t ry = (y & s) != 0 ? 1 : 0;
        index += s * s * ((3 * rx) ^ ry);
        if (ry == 0) {
            if (rx == 1) {
                x = kSide - 1 - x;
                y = kSide - 1 - y;
            }
            std::swap(x, y);
        }
    }
    return index;
}

uint32_t GridCell(double value, double min, double max)
{
    if (!(max > min))
        return 0;
    return static_cast<uint32_t>(std::clamp((value - min) / (max - min) * 65535.0, 0.0, 65535.0));
}

// The points' indexes in the order of the curve, ties in the order given.
std::vector<uint32_t> OrderAlongCurve(std::span<const CSqliteRtreeLoader::Point> points)
{
    double minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const auto& p : points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    std::vector<uint64_t> keys(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        keys[i] =
            uint64_t(HilbertIndex(GridCell(points[i].x, minX, maxX), GridCell(points[i].y, minY, maxY))) << 32 | i;
    std::sort(keys.begin(), keys.end());
    std::vector<uint32_t> order(points.size());
    for (size_t i = 0; i < keys.size(); ++i)
        order[i] = static_cast<uint32_t>(keys[i]);
    return order;
}

// Inserts count pairs of numbers into a table of two columns, many rows to a statement, since a
// statement's run costs far more than a row. pairAt(i) gives the i-th pair.
template <typename PairAt> bool InsertPairs(CSqliteDatabase& db, const std::string& table, size_t count, PairAt pairAt)
{
    constexpr size_t kRowsPerStatement = 128;
    auto statementFor = [&](size_t rows) {
        std::string sql = "INSERT INTO \"" + table + "\" VALUES (?, ?)";
        for (size_t row = 1; row < rows; ++row)
            sql += ", (?, ?)";
        return sql;
    };
    CSqliteStatement many(db, statementFor(kRowsPerStatement));
    CSqliteStatement one(db, statementFor(1));
    if (!many.IsReady() || !one.IsReady())
        return false;
    size_t i = 0;
    for (; i + kRowsPerStatement <= count; i += kRowsPerStatement) {
        for (size_t row = 0; row < kRowsPerStatement; ++row) {
            const auto [first, second] = pairAt(i + row);
            many.Bind(static_cast<int>(2 * row + 1), first);
            many.Bind(static_cast<int>(2 * row + 2), second);
        }
        if (!many.Run())
            return false;
    }
    for (; i < count; ++i) {
        const auto [first, second] = pairAt(i);
        one.Bind(1, first);
        one.Bind(2, second);
        if (!one.Run())
            return false;
    }
    return true;
}

// A level of n entries is packed into as few nodes as hold them, their sizes differing by one at most, so
// that no node but a lone root is nearly empty.
size_t NodesFor(size_t entries, size_t perNode)
{
    return (entries + perNode - 1) / perNode;
}

size_t FirstOfNode(size_t node, size_t entries, size_t nodes)
{
    return node * entries / nodes;
}

// Writes the tree level by level from the leaves up; levelNodes[k] nodes at level k, the root alone at
// the top. Nodes are numbered from the root down, the root being node 1 as the module expects.
class CTreeWriter {
public:
    CTreeWriter(CSqliteDatabase& db, const std::string& table, size_t nodeBytes, size_t perNode)
        : m_db(db), m_table(table), m_blob(nodeBytes), m_perNode(perNode)
    {
    }

    bool Write(std::span<const CSqliteRtreeLoader::Point> points, std::vector<Cell> cells)
    {
        PlanLevels(cells.size());
        CSqliteStatement node(m_db, "INSERT OR REPLACE INTO \"" + m_table + "_node\" VALUES (?, ?)");
        if (!node.IsReady())
            return false;
        for (size_t level = 0; level < m_levelNodes.size(); ++level) {
            std::vector<Cell> parents(m_levelNodes[level]);
            for (size_t n = 0; n < parents.size(); ++n) {
                const std::span<const Cell> children(cells.data() + FirstOfNode(n, cells.size(), parents.size()),
                                                     cells.data() + FirstOfNode(n + 1, cells.size(), parents.size()));
                parents[n] = Cell{m_firstNode[level] + static_cast<int64_t>(n), children[0].box, 0};
                EncodeNode(level, parents[n], children);
                node.Bind(1, parents[n].id);
                node.BindBlob(2, m_blob);
                if (!node.Run())
                    return false;
            }
            cells = std::move(parents);
        }
        return WriteRowMap(points) && WriteParentMap();
    }

private:
    void PlanLevels(size_t points)
    {
        size_t entries = points;
        do {
            entries = NodesFor(entries, m_perNode);
            m_levelNodes.push_back(entries);
        } while (entries > 1);
        m_firstNode.resize(m_levelNodes.size());
        int64_t next = 1;
        for (size_t level = m_levelNodes.size(); level-- > 0;) {
            m_firstNode[level] = next;
            next += static_cast<int64_t>(m_levelNodes[level]);
        }
        m_parentOf.assign(static_cast<size_t>(next), 0);
        m_leafOf.assign(points, 0);
    }

    void EncodeNode(size_t level, Cell& node, std::span<const Cell> children)
    {
        std::fill(m_blob.begin(), m_blob.end(), uint8_t(0));
        if (level + 1 == m_levelNodes.size())
            PutU16BE(m_blob.data(), static_cast<uint16_t>(level));
        PutU16BE(m_blob.data() + 2, static_cast<uint16_t>(children.size()));
        uint8_t* cell = m_blob.data() + kNodeHeaderBytes;
        for (const Cell& child : children) {
            PutI64BE(cell, child.id);
            PutF32BE(cell + 8, child.box.minX);
            PutF32BE(cell + 12, child.box.maxX);
            PutF32BE(cell + 16, child.box.minY);
            PutF32BE(cell + 20, child.box.maxY);
            cell += kCellBytes;
            node.box.Take(child.box);
            if (level == 0)
                m_leafOf[child.source] = node.id;
            else
                m_parentOf[static_cast<size_t>(child.id)] = node.id;
        }
    }

    // Both maps go in in the order of their keys, so each is appended to, never split: the points come
    // in the order of their ids, the nodes are numbered in order.
    bool WriteRowMap(std::span<const CSqliteRtreeLoader::Point> points)
    {
        return InsertPairs(m_db, m_table + "_rowid", points.size(),
                           [&](size_t i) { return std::pair<int64_t, int64_t>(points[i].id, m_leafOf[i]); });
    }

    bool WriteParentMap()
    {
        const size_t nodes = m_parentOf.size();
        return InsertPairs(m_db, m_table + "_parent", nodes > 2 ? nodes - 2 : 0,
                           [&](size_t i) { return std::pair<int64_t, int64_t>(int64_t(i + 2), m_parentOf[i + 2]); });
    }

    CSqliteDatabase& m_db;
    const std::string& m_table;
    std::vector<uint8_t> m_blob;
    size_t m_perNode;
    std::vector<size_t> m_levelNodes;
    std::vector<int64_t> m_firstNode;
    std::vector<int64_t> m_parentOf;
    std::vector<int64_t> m_leafOf; // the leaf of each point, by its index among those given
};

} // namespace

bool CSqliteRtreeLoader::Fill(CSqliteDatabase& db, const std::string& table, std::span<const Point> points)
{
    if (points.empty())
        return true;
    for (size_t i = 1; i < points.size(); ++i)
        if (points[i].id <= points[i - 1].id)
            return db.Fail("the points for the R-tree " + table + " are not in the order of their ids");
    CSqliteStatement rootSize(db, "SELECT length(data) FROM \"" + table + "_node\" WHERE nodeno = 1");
    int64_t nodeBytes = 0;
    if (!rootSize.RunForNumber(&nodeBytes))
        return false;
    if (nodeBytes < static_cast<int64_t>(kNodeHeaderBytes + 2 * kCellBytes) || nodeBytes > 65536)
        return db.Fail("the R-tree " + table + " has nodes of an unexpected size");
    const size_t perNode = (static_cast<size_t>(nodeBytes) - kNodeHeaderBytes) / kCellBytes;
    const std::vector<uint32_t> order = OrderAlongCurve(points);
    std::vector<Cell> leaves(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const Point& p = points[order[i]];
        leaves[i] = Cell{p.id, Box{RoundedDown(p.x), RoundedUp(p.x), RoundedDown(p.y), RoundedUp(p.y)}, order[i]};
    }
    return CTreeWriter(db, table, static_cast<size_t>(nodeBytes), perNode).Write(points, std::move(leaves));
}
