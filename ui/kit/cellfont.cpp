/*
 * Rewrites a font file in memory so that its horizontal header reports the ascent and descent kept
 * in its OS/2 table. ReadDirectory checks the table directory; ReadCellMetrics then reads its
 * numbers where they lie, while CellCopy copies the tables out, patches them, renames the font if
 * asked and hands them to WriteFont, which lays out a new file with fresh checksums. Failure
 * travels up as an empty or null result, so a file that does not fit gives no partial font.
 */
#include "cellfont.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

namespace {

struct Table {
    QByteArray tag;
    QByteArray data;

    qsizetype size() const { return data.size(); }
};

struct NameRecord {
    std::uint16_t platform, encoding, language, name;
    QByteArray text;
};

constexpr std::uint16_t UseTypoMetrics = 0x80; // bit 7 of the OS/2 table's fsSelection
constexpr std::uint16_t Windows = 3, UnicodeBmp = 1, EnglishUs = 0x409;

// Font files store the high byte first. The casts to uchar keep a byte of 0x80 or more from being
// sign-extended. The caller must have made sure that both bytes exist.
std::uint16_t U16(const QByteArray& bytes, qsizetype at)
{
    return static_cast<std::uint16_t>((static_cast<uchar>(bytes[at]) << 8) |
                                      static_cast<uchar>(bytes[at + 1]));
}

std::int16_t S16(const QByteArray& bytes, qsizetype at)
{
    return static_cast<std::int16_t>(U16(bytes, at));
}

std::uint32_t U32(const QByteArray& bytes, qsizetype at)
{
    return (std::uint32_t{U16(bytes, at)} << 16) | U16(bytes, at + 2);
}

// Overwrites two existing bytes. A negative value goes in as its low 16 bits: -300 is stored as FE
// D4, which S16 reads back as -300.
void Put16(QByteArray& bytes, qsizetype at, int value)
{
    bytes[at] = static_cast<char>((value >> 8) & 0xFF);
    bytes[at + 1] = static_cast<char>(value & 0xFF);
}

void Put32(QByteArray& bytes, qsizetype at, std::uint32_t value)
{
    Put16(bytes, at, static_cast<int>(value >> 16));
    Put16(bytes, at + 2, static_cast<int>(value & 0xFFFF));
}

void Append16(QByteArray& bytes, int value)
{
    bytes.append(static_cast<char>((value >> 8) & 0xFF));
    bytes.append(static_cast<char>(value & 0xFF));
}

void Append32(QByteArray& bytes, std::uint32_t value)
{
    Append16(bytes, static_cast<int>(value >> 16));
    Append16(bytes, static_cast<int>(value & 0xFFFF));
}

// Adds up big-endian 32-bit words, wrapping on overflow. A short last word counts as filled with
// zeros, like the padding WriteFont adds: bytes 00 00 00 01 02 give 1 + 0x02000000 = 0x02000001.
std::uint32_t CheckSum(const QByteArray& data)
{
    std::uint32_t sum = 0;
    for (qsizetype at = 0; at < data.size(); at += 4) {
        std::uint32_t word = 0;
        for (qsizetype i = 0; i < 4; ++i)
            word = (word << 8) | (at + i < data.size() ? static_cast<uchar>(data[at + i]) : 0u);
        sum += word;
    }
    return sum;
}

// Where a table lies in its font file.
struct TablePlace {
    QByteArray tag;
    qsizetype offset, length;

    qsizetype size() const { return length; }
};

// The table directory of a single font file with TrueType or CFF outlines; none when it is
// anything else or its directory points outside the file.
std::vector<TablePlace> ReadDirectory(const QByteArray& font)
{
    if (font.size() < 12)
        return {};
    const std::uint32_t version = U32(font, 0);
    if (version != 0x00010000 && version != 0x74727565 && version != 0x4F54544F)
        return {};
    const int count = U16(font, 4);
    if (12 + 16 * qsizetype{count} > font.size())
        return {};
    std::vector<TablePlace> places;
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = 12 + 16 * qsizetype{i};
        const qsizetype offset = U32(font, entry + 8);
        const qsizetype length = U32(font, entry + 12);
        // Testing offset first keeps the subtraction from going below zero. One bad entry rejects
        // the whole file.
        if (offset > font.size() || length > font.size() - offset)
            return {};
        places.push_back({font.mid(entry, 4), offset, length});
    }
    return places;
}

// The tables copied out of the font file; none as for ReadDirectory.
std::vector<Table> ReadTables(const QByteArray& font)
{
    std::vector<Table> tables;
    for (const TablePlace& place : ReadDirectory(font))
        tables.push_back({place.tag, font.mid(place.offset, place.length)});
    return tables;
}

// The first entry with the tag decides: if it is shorter than minimumSize it counts as missing, so
// callers can read fixed offsets below that size. The pointer leads into the vector and lasts only
// until its elements move.
template <typename Entry>
Entry* Find(std::vector<Entry>& entries, const char* tag, qsizetype minimumSize)
{
    for (Entry& entry : entries) {
        if (entry.tag == tag)
            return entry.size() >= minimumSize ? &entry : nullptr;
    }
    return nullptr;
}

bool IsBitmapTable(const QByteArray& tag)
{
    for (const char* bitmaps : {"EBDT", "EBLC", "EBSC", "bdat", "bloc", "BDF "}) {
        if (tag == bitmaps)
            return true;
    }
    return false;
}

QByteArray Utf16Be(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text)
        Append16(bytes, c.unicode());
    return bytes;
}

QString FromUtf16Be(const QByteArray& bytes)
{
    QString text;
    for (qsizetype at = 0; at + 1 < bytes.size(); at += 2)
        text.append(QChar(U16(bytes, at)));
    return text;
}

// The name table with every family, full, unique and PostScript name replaced by family, or an
// empty array when the table cannot be read.
QByteArray RenamedNameTable(const QByteArray& table, const QString& family)
{
    if (table.size() < 6)
        return {};
    const int count = U16(table, 2);
    const qsizetype storage = U16(table, 4);
    if (6 + 12 * qsizetype{count} > table.size())
        return {};
    std::vector<NameRecord> records;
    QString subfamily = QStringLiteral("Regular");
    for (int i = 0; i < count; ++i) {
        const qsizetype at = 6 + 12 * qsizetype{i};
        NameRecord record{
            U16(table, at), U16(table, at + 2), U16(table, at + 4), U16(table, at + 6), {}};
        const qsizetype length = U16(table, at + 8);
        const qsizetype offset = storage + U16(table, at + 10);
        if (offset + length > table.size())
            return {};
        record.text = table.mid(offset, length);
        // Languages given by tag (name table format 1) are dropped with the tags.
        if (record.language >= 0x8000)
            continue;
        // Names 1, 3, 4 and 6 are dropped in every language because new ones are added below; the
        // others in this group go without replacement, so that no old name outlives the renaming.
        // Name 2, the subfamily, is kept and goes into the new names.
        switch (record.name) {
        case 1:
        case 3:
        case 4:
        case 6:
        case 16:
        case 17:
        case 18:
        case 21:
        case 22:
            break;
        case 2:
            if (record.platform == Windows && record.encoding == UnicodeBmp &&
                record.language == EnglishUs)
                subfamily = FromUtf16Be(record.text);
            records.push_back(record);
            break;
        default:
            records.push_back(record);
        }
    }
    // Family "My Sans" with subfamily "Bold Italic" gives "MySans-BoldItalic" here and "My Sans
    // Bold Italic" as the full name; a Regular font's full name is the family alone.
    QString postScript = family + QLatin1Char('-') + subfamily;
    postScript.remove(QLatin1Char(' '));
    const QString full =
        subfamily == QLatin1String("Regular") ? family : family + QLatin1Char(' ') + subfamily;
    for (const auto& [name, text] : {std::pair{1, family}, std::pair{3, postScript},
                                     std::pair{4, full}, std::pair{6, postScript}}) {
        records.push_back(
            {Windows, UnicodeBmp, EnglishUs, static_cast<std::uint16_t>(name), Utf16Be(text)});
    }
    std::sort(records.begin(), records.end(), [](const NameRecord& a, const NameRecord& b) {
        return std::tie(a.platform, a.encoding, a.language, a.name) <
               std::tie(b.platform, b.encoding, b.language, b.name);
    });

    QByteArray result;
    QByteArray strings;
    Append16(result, 0);
    Append16(result, static_cast<int>(records.size()));
    Append16(result, static_cast<int>(6 + 12 * records.size()));
    for (const NameRecord& record : records) {
        // A record holds length and offset in 16 bits each, so longer string storage makes the
        // whole renaming fail.
        if (strings.size() + record.text.size() > 0xFFFF)
            return {};
        for (const int field : {record.platform, record.encoding, record.language, record.name})
            Append16(result, field);
        Append16(result, static_cast<int>(record.text.size()));
        Append16(result, static_cast<int>(strings.size()));
        strings += record.text;
    }
    return result + strings;
}

QByteArray WriteFont(std::uint32_t version, std::vector<Table> tables)
{
    // Readers may look tables up by binary search, so the tags must ascend.
    std::sort(tables.begin(), tables.end(),
              [](const Table& a, const Table& b) { return a.tag < b.tag; });
    const int count = static_cast<int>(tables.size());
    int power = 1;
    int log = 0;
    // Finds the largest power of two not above count, for the directory's search fields. With 10
    // tables power is 8 and log is 3, so 128, 3 and 32 are written.
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    QByteArray font;
    Append32(font, version);
    Append16(font, count);
    Append16(font, power * 16);
    Append16(font, log);
    Append16(font, count * 16 - power * 16);
    qsizetype offset = 12 + 16 * qsizetype{count};
    qsizetype headOffset = -1;
    for (const Table& table : tables) {
        font += table.tag;
        Append32(font, CheckSum(table.data));
        Append32(font, static_cast<std::uint32_t>(offset));
        Append32(font, static_cast<std::uint32_t>(table.data.size()));
        if (table.tag == "head")
            headOffset = offset;
        // Each table starts on a 4-byte boundary: 54 bytes of data move the offset by 56. The loop
        // below must pad by the same rule, or the directory would point wrong.
        offset += (table.data.size() + 3) / 4 * 4;
    }
    for (const Table& table : tables) {
        font += table.data;
        font.append((4 - table.data.size() % 4) % 4, '\0');
    }
    // Comes last because the sum covers the whole file. It relies on this field being zero until
    // now, which CellCopy sees to; afterwards the file adds up to 0xB1B0AFBA.
    if (headOffset >= 0)
        Put32(font, headOffset + 8, 0xB1B0AFBAu - CheckSum(font));
    return font;
}

} // namespace

std::optional<CellMetrics> ReadCellMetrics(const QByteArray& font)
{
    // Read in place: the program reads the metrics of its fonts at every start.
    std::vector<TablePlace> places = ReadDirectory(font);
    const TablePlace* head = Find(places, "head", 54);
    const TablePlace* os2 = Find(places, "OS/2", 78);
    if (!head || !os2)
        return std::nullopt;
    const CellMetrics metrics{U16(font, head->offset + 18), U16(font, os2->offset + 74),
                              U16(font, os2->offset + 76)};
    // Keeps cellPerPixel from dividing by zero and from giving a cell without height.
    if (metrics.unitsPerEm == 0 || metrics.winAscent + metrics.winDescent == 0)
        return std::nullopt;
    return metrics;
}

// Needs hhea besides the tables ReadCellMetrics asks for, and name too when a family is given. The
// patches go into copies, so font itself stays unchanged.
QByteArray CellCopy(const QByteArray& font, const QString& family)
{
    const std::optional<CellMetrics> cell = ReadCellMetrics(font);
    std::vector<Table> tables = ReadTables(font);
    Table* head = Find(tables, "head", 54);
    Table* horizontal = Find(tables, "hhea", 36);
    Table* os2 = Find(tables, "OS/2", 78);
    if (!cell || !head || !horizontal || !os2)
        return {};

    Put16(os2->data, 62, U16(os2->data, 62) & ~UseTypoMetrics);
    // Windows puts as external leading what the line gap adds to the cell, if anything.
    const int ascender = S16(horizontal->data, 4);
    const int descender = S16(horizontal->data, 6);
    const int lineGap = S16(horizontal->data, 8);
    const int cellUnits = cell->winAscent + cell->winDescent;
    // With a cell of 1200 units, ascender 800, descender -200 and line gap 250, the cell already
    // takes up 200 of the gap and 50 remain. A smaller gap leaves 0.
    const int leading = std::max(0, lineGap - (cellUnits - (ascender - descender)));
    // These fields are signed 16-bit while the win values can reach 65535, hence the cap. The
    // descender is stored negative, as it lies below the baseline.
    Put16(horizontal->data, 4, std::min(cell->winAscent, 0x7FFF));
    Put16(horizontal->data, 6, -std::min(cell->winDescent, 0x7FFF));
    Put16(horizontal->data, 8, leading);
    Put32(head->data, 8, 0);

    if (!family.isEmpty()) {
        Table* name = Find(tables, "name", 6);
        if (!name)
            return {};
        name->data = RenamedNameTable(name->data, family);
        if (name->data.isEmpty())
            return {};
    }
    // Erasing shifts the tables that follow, so head, horizontal and os2 must not be used after
    // this.
    tables.erase(std::remove_if(tables.begin(), tables.end(),
                                [](const Table& table) { return IsBitmapTable(table.tag); }),
                 tables.end());
    return WriteFont(U32(font, 0), std::move(tables));
}
