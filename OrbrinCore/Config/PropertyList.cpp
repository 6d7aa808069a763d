/*
 * Parses property lists, binary or XML, into QVariant trees under limits on input size, nesting
 * and expanded result size. PropertyList::read() picks a reader by the leading bytes; the reader
 * descends recursively and leaves through fail() at the first fault. PropertyList::read() catches
 * that exception and returns no value and an error text, so callers never receive a partial tree.
 * Both readers keep a reference to the limits, which must outlive them.
 */
#include "OrbrinCore/Config/PropertyList.h"

#include "OrbrinCore/Base/OrbrinException.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTimeZone>
#include <QVariantList>
#include <QVariantMap>
#include <QXmlStreamReader>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Thrown inside the readers only; read() turns it into no value.
struct Malformed : OrbrinException {
    using OrbrinException::OrbrinException;
};

// Callers rely on noreturn: several switch cases and functions end with this call in place of a
// return.
[[noreturn]] void fail(const char* reason)
{
    throw Malformed(QString::fromLatin1(reason));
}

// Seconds from the Unix epoch to the property-list epoch, 2001-01-01 UTC.
constexpr qint64 referenceEpochSeconds = 978307200;

QDateTime dateFromReferenceSeconds(double seconds)
{
    // About ±300,000 years; keeps the conversion to milliseconds exact enough
    // and inside qint64.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e13)
        fail("date out of range");
    // 1.5 seconds becomes 1500 ms, which is added to the epoch offset of 978307200000 ms. Negative
    // values give times before 2001.
    const auto msecs = static_cast<qint64>(std::llround(seconds * 1000.0));
    return QDateTime::fromMSecsSinceEpoch(referenceEpochSeconds * 1000 + msecs, QTimeZone::utc());
}

// Adds to a running result size, within the limit.
qint64 addSize(qint64 total, qint64 more, qint64 limit)
{
    // Compares with the room left instead of adding first, so the sum cannot overflow. With a
    // limit of 10 and a total of 7, 3 more passes and 4 more fails.
    if (more > limit - total)
        fail("result too large");
    return total + more;
}

// ---- binary ----------------------------------------------------------------

class BinaryReader {
public:
    BinaryReader(const QByteArray& bytes, const PropertyList::Limits& limits)
        : m_data(reinterpret_cast<const uchar*>(bytes.constData()))
        , m_size(static_cast<quint64>(bytes.size()))
        , m_limits(limits)
    {
    }

    // Starts from the trailer, which tells where everything else lies. Its numbers are checked
    // against the input size before the first object is read, and the bounds checks in the other
    // methods build on them.
    QVariant read()
    {
        constexpr quint64 headerSize = 8;
        constexpr quint64 trailerSize = 32;
        // Also keeps the trailer pointer below from landing before the start of the data.
        if (m_size < headerSize + 1 + trailerSize)
            fail("binary property list too short");
        if (std::memcmp(m_data, "bplist00", headerSize) != 0)
            fail("unsupported binary property list version");

        const uchar* trailer = m_data + m_size - trailerSize;
        // The trailer holds two one-byte widths at 6 and 7, then three big-endian 64-bit numbers
        // at 8, 16 and 24.
        m_offsetSize = trailer[6];
        m_refSize = trailer[7];
        m_objectCount = readUInt(trailer + 8, 8);
        const quint64 top = readUInt(trailer + 16, 8);
        m_tableOffset = readUInt(trailer + 24, 8);

        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8)
            fail("bad integer sizes in trailer");
        // The table must leave at least one byte for objects after the header and may not start
        // inside the trailer. The subtraction cannot wrap, since the size was checked above.
        if (m_tableOffset <= headerSize || m_tableOffset > m_size - trailerSize)
            fail("offset table out of bounds");
        // Divides rather than multiplies, so a huge count cannot overflow: 10 table bytes with
        // 2-byte offsets allow 5 objects. The divisor is at least 1 because of the width check
        // above.
        if (m_objectCount == 0 || m_objectCount > (m_size - trailerSize - m_tableOffset) / m_offsetSize)
            fail("object count does not fit the offset table");
        if (top >= m_objectCount)
            fail("top object out of range");
        return object(top, 0).value;
    }

private:
    struct Parsed {
        QVariant value;
        qint64 size = 0; // expanded size, see Limits::maxExpandedSize
        int height = 0; // levels of arrays and dictionaries inside, 0 for a scalar
    };

    // Most significant byte first: 01 02 gives 258. There is no bounds check here, so the caller
    // must have established that the bytes exist.
    static quint64 readUInt(const uchar* p, unsigned width)
    {
        quint64 value = 0;
        for (unsigned i = 0; i < width; ++i)
            value = (value << 8) | p[i];
        return value;
    }

    // Objects lie between the header and the offset table.
    void need(quint64 pos, quint64 count, quint64 width = 1) const
    {
        // Written without a product or sum that could overflow. With the table at 100 and pos at
        // 90, five units of width 2 fit and six fail.
        if (pos > m_tableOffset || count > (m_tableOffset - pos) / width)
            fail("object runs past its data");
    }

    quint64 objectOffset(quint64 index) const
    {
        // Requires index < m_objectCount, which read() ensures for the top object and reference()
        // for the others; the entry then lies inside the table.
        const quint64 offset = readUInt(m_data + m_tableOffset + index * m_offsetSize, m_offsetSize);
        if (offset < 8 || offset >= m_tableOffset)
            fail("object offset out of bounds");
        return offset;
    }

    // Parses an object once and keeps the result in m_done, so one referenced many times costs a
    // single parse. m_inProgress holds the objects on the path from the top to here; meeting one
    // of them again means that it contains itself.
    Parsed object(quint64 index, int depth)
    {
        // A shared object adds its own nesting wherever it is referenced again.
        if (const auto found = m_done.constFind(index); found != m_done.constEnd()) {
            // The stored result may have been parsed at a shallower level. With maxDepth 10, an
            // object of height 3 is accepted at depth 7 and refused at depth 8.
            if (found->height > m_limits.maxDepth - depth)
                fail("nesting too deep");
            return *found;
        }
        if (depth > m_limits.maxDepth)
            fail("nesting too deep");
        if (m_inProgress.contains(index))
            fail("cyclic reference");
        // Must come before parseAt(), which calls back into object() for the children.
        m_inProgress.insert(index);
        Parsed parsed = parseAt(objectOffset(index), depth);
        m_inProgress.remove(index);
        m_done.insert(index, parsed);
        return parsed;
    }

    // The length of a data, text or container object: in the marker's low
    // nibble, or (0xF) in the integer object that follows the marker.
    quint64 length(unsigned info, quint64& pos) const
    {
        // On return pos stands at the first byte of the contents. For 5F 10 14 the nibble is F,
        // the marker 10 announces a one-byte integer, and the length is 20.
        if (info != 0xF)
            return info;
        need(pos, 1);
        const uchar marker = m_data[pos++];
        // The low nibble is an exponent, so 0 to 3 mean 1, 2, 4 and 8 bytes. It is at most 15, so
        // the shift is defined even before the marker is checked.
        const unsigned width = 1u << (marker & 0xF);
        if ((marker >> 4) != 0x1 || width > 8)
            fail("bad length");
        need(pos, width);
        const quint64 value = readUInt(m_data + pos, width);
        pos += width;
        return value;
    }

    QVariant integer(unsigned info, quint64 pos) const
    {
        if (info > 4)
            fail("bad integer width");
        const unsigned width = 1u << info;
        need(pos, width);
        if (width == 16) {
            // Written only for values above the signed 64-bit range.
            if (readUInt(m_data + pos, 8) != 0)
                fail("integer out of range");
            // The upper eight bytes are zero at this point, so the lower eight hold the whole
            // value.
            return unsignedValue(readUInt(m_data + pos + 8, 8));
        }
        const quint64 value = readUInt(m_data + pos, width);
        // The 8-byte form is signed, the shorter ones are not: eight bytes FF give -1, a single FF
        // gives 255.
        if (width == 8)
            return QVariant::fromValue(std::bit_cast<qint64>(value));
        return QVariant::fromValue(static_cast<qint64>(value));
    }

    static QVariant unsignedValue(quint64 value)
    {
        // The variant's type follows the value: qint64 up to 9223372036854775807, quint64 above
        // it. Code that checks the type has to expect both.
        if (value > static_cast<quint64>(std::numeric_limits<qint64>::max()))
            return QVariant::fromValue(value);
        return QVariant::fromValue(static_cast<qint64>(value));
    }

    double real(unsigned info, quint64 pos) const
    {
        if (info == 2) {
            need(pos, 4);
            // The bytes are assembled as an integer and its bits reinterpreted, independent of the
            // host's byte order: 3F C0 00 00 gives 1.5.
            return static_cast<double>(std::bit_cast<float>(static_cast<quint32>(readUInt(m_data + pos, 4))));
        }
        if (info == 3) {
            need(pos, 8);
            return std::bit_cast<double>(readUInt(m_data + pos, 8));
        }
        fail("bad real width");
    }

    // Does not check pos; the container cases call need() for the whole block of references first.
    quint64 reference(quint64 pos) const
    {
        const quint64 index = readUInt(m_data + pos, m_refSize);
        if (index >= m_objectCount)
            fail("reference out of range");
        return index;
    }

    Parsed parseAt(quint64 offset, int depth)
    {
        // objectOffset() has already placed offset before the table, so this byte exists. The high
        // nibble is the type and the low one a width or length: A3 is an array of three.
        const uchar marker = m_data[offset];
        const unsigned type = marker >> 4;
        const unsigned info = marker & 0xF;
        quint64 pos = offset + 1;
        const qint64 limit = m_limits.maxExpandedSize;

        switch (type) {
        case 0x0:
            // 08 is false and 09 is true; other markers of this group are refused.
            if (info == 0x8 || info == 0x9)
                return {info == 0x9, 1};
            fail("unsupported marker");
        case 0x1:
            return {integer(info, pos), 1};
        case 0x2:
            return {real(info, pos), 1};
        case 0x3:
            // A date is an eight-byte real, so 3 is the one exponent allowed.
            if (info != 3)
                fail("bad date");
            return {dateFromReferenceSeconds(real(3, pos)), 1};
        case 0x4: {
            const quint64 count = length(info, pos);
            // Runs before the conversion to qsizetype: a count that passes is no larger than the
            // input.
            need(pos, count);
            const auto size = static_cast<qsizetype>(count);
            return {QByteArray(reinterpret_cast<const char*>(m_data + pos), size), addSize(1, size, limit)};
        }
        case 0x5: {
            const quint64 count = length(info, pos);
            need(pos, count);
            // fromLatin1() would turn high bytes into Latin-1 characters, so they are refused
            // first.
            for (quint64 i = 0; i < count; ++i) {
                if (m_data[pos + i] >= 0x80)
                    fail("non-ASCII byte in ASCII string");
            }
            const auto size = static_cast<qsizetype>(count);
            return {QString::fromLatin1(reinterpret_cast<const char*>(m_data + pos), size), addSize(1, size, limit)};
        }
        case 0x6: {
            const quint64 count = length(info, pos);
            // The count is in UTF-16 units, not bytes, hence the width of 2 here and the doubled
            // count in the size.
            need(pos, count, 2);
            QString text(static_cast<qsizetype>(count), Qt::Uninitialized);
            for (quint64 i = 0; i < count; ++i)
                text[static_cast<qsizetype>(i)] = QChar(static_cast<char16_t>(readUInt(m_data + pos + 2 * i, 2)));
            return {text, addSize(1, static_cast<qint64>(2 * count), limit)};
        }
        case 0xA: {
            const quint64 count = length(info, pos);
            need(pos, count, m_refSize);
            QVariantList list;
            // The reservation is bounded by the input, because need() has confirmed that all the
            // references are present.
            list.reserve(static_cast<qsizetype>(count));
            qint64 size = 1;
            int height = 1;
            for (quint64 i = 0; i < count; ++i) {
                Parsed element = object(reference(pos + i * m_refSize), depth + 1);
                // Adds the full size of a child even when it came from m_done. Ten references to
                // an object of size 100 make an array of size 1001, so small inputs that expand
                // enormously through sharing run into the limit.
                size = addSize(size, element.size, limit);
                // An array of scalars has height 1; an array holding that array has height 2.
                height = std::max(height, element.height + 1);
                list.append(std::move(element.value));
            }
            return {list, size, height};
        }
        case 0xD: {
            const quint64 count = length(info, pos);
            need(pos, count, 2 * quint64 {m_refSize});
            QVariantMap map;
            qint64 size = 1;
            int height = 1;
            for (quint64 i = 0; i < count; ++i) {
                const Parsed key = object(reference(pos + i * m_refSize), depth + 1);
                if (key.value.typeId() != QMetaType::QString)
                    fail("dictionary key is not text");
                // All key references come first, then all value references: with two entries,
                // slots 0 and 1 are the keys and slots 2 and 3 their values.
                Parsed value = object(reference(pos + (count + i) * m_refSize), depth + 1);
                size = addSize(size, key.size, limit);
                size = addSize(size, value.size, limit);
                height = std::max(height, value.height + 1);
                // A repeated key keeps the value read last, though both entries have counted
                // towards the size.
                map.insert(key.value.toString(), std::move(value.value));
            }
            return {map, size, height};
        }
        default:
            // UIDs (0x8) and sets (0xC) belong to archives, not to preferences.
            fail("unsupported marker");
        }
    }

    // Points into the caller's byte array without copying it, so the array must outlive the
    // reader.
    const uchar* m_data;
    quint64 m_size;
    const PropertyList::Limits& m_limits;
    unsigned m_offsetSize = 0;
    unsigned m_refSize = 0;
    quint64 m_objectCount = 0;
    quint64 m_tableOffset = 0;
    QHash<quint64, Parsed> m_done;
    QSet<quint64> m_inProgress;
};

// ---- XML -------------------------------------------------------------------

class XMLReader {
public:
    XMLReader(const QByteArray& bytes, const PropertyList::Limits& limits) : m_xml(bytes), m_limits(limits) { }

    QVariant read()
    {
        if (next() != QXmlStreamReader::StartElement || m_xml.name() != QLatin1String("plist"))
            fail("no plist element");
        if (next() != QXmlStreamReader::StartElement)
            fail("plist holds no value");
        QVariant value = parseValue(0);
        // parseValue() leaves the stream on the value's own end element, so the next one has to be
        // the end of plist.
        if (next() != QXmlStreamReader::EndElement)
            fail("plist holds more than one value");
        if (next() != QXmlStreamReader::EndDocument)
            fail("content after the plist element");
        return value;
    }

private:
    // The next start or end element (or the end of the document), skipping
    // white space, comments, processing instructions and the document type.
    QXmlStreamReader::TokenType next()
    {
        for (;;) {
            const auto token = m_xml.readNext();
            switch (token) {
            case QXmlStreamReader::StartDocument:
            case QXmlStreamReader::DTD:
            case QXmlStreamReader::Comment:
            case QXmlStreamReader::ProcessingInstruction:
                continue;
            case QXmlStreamReader::Characters:
                // Indentation between elements is skipped. Other text is an error here because the
                // contents of leaf elements are read by text() and do not pass through next().
                if (m_xml.isWhitespace())
                    continue;
                fail("unexpected text");
            case QXmlStreamReader::StartElement:
            case QXmlStreamReader::EndElement:
            case QXmlStreamReader::EndDocument:
                return token;
            case QXmlStreamReader::Invalid:
                fail("malformed XML");
            case QXmlStreamReader::NoToken:
            case QXmlStreamReader::EntityReference:
                fail("unexpected XML content");
            }
        }
    }

    // Reads up to the matching end element and leaves the stream there; a child element is an
    // error. The length is charged to the running size.
    QString text()
    {
        QString value = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError())
            fail("malformed XML");
        m_size = addSize(m_size, value.size(), m_limits.maxExpandedSize);
        return value;
    }

    // Charges one for each value, so even empty arrays and strings use up the limit.
    void count() { m_size = addSize(m_size, 1, m_limits.maxExpandedSize); }

    // The current token is the value's start element.
    QVariant parseValue(int depth)
    {
        if (depth > m_limits.maxDepth)
            fail("nesting too deep");
        count();
        const auto name = m_xml.name();
        if (name == QLatin1String("dict")) {
            QVariantMap map;
            // Stops at the end element of the dictionary itself, since each value has consumed its
            // own.
            while (next() == QXmlStreamReader::StartElement) {
                if (m_xml.name() != QLatin1String("key"))
                    fail("dictionary entry without key");
                const QString key = text();
                if (next() != QXmlStreamReader::StartElement)
                    fail("dictionary key without value");
                // The stream stands on the value's start element, as parseValue() requires. A
                // repeated key replaces the earlier value.
                map.insert(key, parseValue(depth + 1));
            }
            return map;
        }
        if (name == QLatin1String("array")) {
            QVariantList list;
            while (next() == QXmlStreamReader::StartElement)
                list.append(parseValue(depth + 1));
            return list;
        }
        // Strings keep their white space; for the other leaf elements it is trimmed or removed.
        if (name == QLatin1String("string"))
            return text();
        if (name == QLatin1String("integer"))
            return integer(text().trimmed());
        if (name == QLatin1String("real"))
            return real(text().trimmed());
        if (name == QLatin1String("true") || name == QLatin1String("false")) {
            // Determined before text() moves the reader on, because name is only a view of the
            // current token.
            const bool value = name == QLatin1String("true");
            // The call is needed even for an empty element, since it consumes the end element.
            if (!text().trimmed().isEmpty())
                fail("Boolean with content");
            return value;
        }
        if (name == QLatin1String("date")) {
            const QString value = text().trimmed();
            QDateTime date = QDateTime::fromString(value, Qt::ISODate);
            if (!date.isValid())
                fail("bad date");
            // Text without a zone is parsed as local time. Its clock reading is taken as UTC
            // instead, so 12:00:00 means noon UTC on every machine.
            if (date.timeSpec() == Qt::LocalTime)
                date = QDateTime(date.date(), date.time(), QTimeZone::utc());
            return date.toUTC();
        }
        if (name == QLatin1String("data")) {
            QByteArray encoded = text().toLatin1();
            // Encoded data is often wrapped and indented, and the strict decoding below would
            // abort at white space.
            encoded.replace(' ', QByteArray()).replace('\t', QByteArray()).replace('\n', QByteArray()).replace('\r', QByteArray());
            auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                fail("bad base64 data");
            return *decoded;
        }
        fail("unknown element");
    }

    static QVariant integer(const QString& value)
    {
        QStringView digits = value;
        // The sign is split off so that the magnitude can be parsed unsigned, covering values up
        // to the quint64 maximum as well as the smallest qint64. It comes before the base prefix:
        // "-0x10" gives -16.
        const bool negative = digits.startsWith(QLatin1Char('-'));
        if (negative || digits.startsWith(QLatin1Char('+')))
            digits = digits.mid(1);
        int base = 10;
        if (digits.startsWith(QLatin1String("0x")) || digits.startsWith(QLatin1String("0X"))) {
            base = 16;
            digits = digits.mid(2);
        }
        if (digits.isEmpty())
            fail("bad integer");
        // Checking each character before the conversion refuses a second sign or prefix, as in
        // "+-5" or "0x0x1", and inner white space.
        for (const QChar c : digits) {
            const bool ok = base == 10 ? c >= QLatin1Char('0') && c <= QLatin1Char('9') : c.unicode() < 0x80 && QByteArrayView("0123456789abcdefABCDEF").contains(static_cast<char>(c.unicode()));
            if (!ok)
                fail("bad integer");
        }
        bool ok = false;
        const quint64 magnitude = digits.toULongLong(&ok, base);
        if (!ok)
            fail("integer out of range");
        if (!negative) {
            if (magnitude > static_cast<quint64>(std::numeric_limits<qint64>::max()))
                return QVariant::fromValue(magnitude);
            return QVariant::fromValue(static_cast<qint64>(magnitude));
        }
        // The magnitude of the smallest qint64, one more than the largest positive value, so
        // -9223372036854775808 is still accepted.
        constexpr quint64 minMagnitude = quint64 {1} << 63;
        if (magnitude > minMagnitude)
            fail("integer out of range");
        // Negated while unsigned, where wrapping is defined: 0 - 5 wraps to 2^64 - 5, which
        // converts to -5. Negating a qint64 could not handle a magnitude of 2^63.
        return QVariant::fromValue(static_cast<qint64>(0 - magnitude));
    }

    static double real(const QString& value)
    {
        const QString lower = value.toLower();
        // The words for non-finite numbers are matched without regard to case.
        if (lower == QLatin1String("nan"))
            return std::numeric_limits<double>::quiet_NaN();
        if (lower == QLatin1String("inf") || lower == QLatin1String("+inf") || lower == QLatin1String("infinity")
            || lower == QLatin1String("+infinity"))
            return std::numeric_limits<double>::infinity();
        if (lower == QLatin1String("-inf") || lower == QLatin1String("-infinity"))
            return -std::numeric_limits<double>::infinity();
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            fail("bad real");
        return number;
    }

    QXmlStreamReader m_xml;
    const PropertyList::Limits& m_limits;
    // Running size of the whole document, raised by count() and text() and never lowered.
    qint64 m_size = 0;
};

} // namespace

std::optional<QVariant> PropertyList::read(const QByteArray& bytes, const Limits& limits, QString* error)
{
    try {
        // Checked inside the try block so that this failure is reported in the same way as the
        // readers' own.
        if (bytes.size() > limits.maxBytes)
            fail("property list too large");
        // Input without this prefix goes to the XML reader, so arbitrary bytes are reported as an
        // XML fault. A binary list of another version passes here and is refused by BinaryReader.
        if (bytes.startsWith("bplist"))
            return BinaryReader(bytes, limits).read();
        return XMLReader(bytes, limits).read();
    } catch (const Malformed& malformed) {
        // The error text is written on failure only; after a success the caller's string is
        // unchanged.
        if (error)
            *error = malformed.message();
        return std::nullopt;
    }
}

std::optional<QVariant> PropertyList::read(const QByteArray& bytes, QString* error)
{
    return read(bytes, Limits {}, error);
}

std::optional<QVariant> PropertyList::readFile(const QString& path, const Limits& limits, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    // Refuses a large file before loading any of it into memory.
    if (file.size() > limits.maxBytes) {
        if (error)
            *error = QStringLiteral("property list too large");
        return std::nullopt;
    }
    // The file may have grown since the size check. The extra byte lets read() notice this and
    // refuse the input instead of parsing a cut-off part.
    return read(file.read(limits.maxBytes + 1), limits, error);
}
