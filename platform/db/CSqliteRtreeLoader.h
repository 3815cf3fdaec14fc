#pragma once
// Fills an empty two-dimensional SQLite R-tree with points in one pass instead of one insert each: the
// points are ordered along a Hilbert curve and packed into full nodes level by level, and the nodes and
// the R-tree's maps of rows and parents are written straight into its shadow tables, in the module's own
// layout. A node is a 16-bit depth (read in the root only), a 16-bit cell count and the cells, each a
// 64-bit id and the box as four 32-bit floats (min x, max x, min y, max y), all big-endian, padded with
// zeros to the size of the root node that the module made. The tree is one the module could have built
// itself, so later inserts and deletes by other programs keep it in step.

#include <cstdint>
#include <span>
#include <string>

class CSqliteDatabase;

class CSqliteRtreeLoader {
public:
    struct Point {
        int64_t id;
        double x;
        double y;
    };

    // table names an R-tree virtual table (id, minx, maxx, miny, maxy) that holds nothing yet; the points
    // come in increasing order of their ids, as the rows of a table are numbered. False, with the
    // database's Error() saying why, when they do not or a write failed.
    static bool Fill(CSqliteDatabase& db, const std::string& table, std::span<const Point> points);
};
