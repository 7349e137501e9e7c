#include "html/vml/VmlPath.h"

#include "drawing/DrawGeometry.h"
#include "drawing/shape/Shape.h"
#include "framework/core/Numeric.h"
#include "model/Units.h"
#include "shapegeom/Ellipse.h"

namespace
{
constexpr size_t kPairSize = 2;
constexpr size_t kCurveSize = 6;
constexpr size_t kArcSize = 8;
constexpr double kPathUnitsPerShapeUnit = 21.6;

constexpr int kTwipsPerPixel = 15;
constexpr int kTwipsPerPica = 240;
constexpr int kTwipsPerEm = 240;
constexpr int kTwipsPerEx = 120;
constexpr double kTwipsPerMillimetre = 56.69291338582677;
constexpr double kTwipsPerCentimetre = 566.9291338582676;

// How far the reader has come between two characters.
enum class ReadState
{
    Start,
    AfterComma,
    InNumber,
    AfterLetter,
    AfterNumber, // a number that a blank ended
};

// The letters that begin a command of two.
constexpr std::wstring_view kPrefixLetters = L"ahnqw";
constexpr std::wstring_view kSingleCommands = L"mlcxetrv";

// The command that the prefix and the letter make, or nothing.
std::optional<std::wstring> CombineCommand(wchar_t prefix, wchar_t letter)
{
    const auto isOneOf = [letter](std::wstring_view letters) {
        return letters.find(letter) != std::wstring_view::npos;
    };
    bool combines = false;
    switch (prefix)
    {
    case L'n': combines = isOneOf(L"fs"); break;
    case L'a': combines = isOneOf(L"elrt"); break;
    case L'h': combines = letter >= L'a' && letter <= L'i'; break;
    case L'q': combines = isOneOf(L"xyb"); break;
    case L'w': combines = isOneOf(L"ar"); break;
    default: break;
    }
    if (!combines)
        return std::nullopt;
    return std::wstring{prefix, letter};
}

// The digits of one number; what does not fit an int is held at its limit.
class CNumberToken
{
public:
    void Start(wchar_t ch)
    {
        m_value = 0;
        m_negative = ch == L'-';
        m_inFraction = false;
        if (iswdigit(ch))
            AddDigit(ch);
    }
    void AddDigit(wchar_t ch)
    {
        if (!m_inFraction)
            m_value = std::min<int64_t>(m_value * 10 + (ch - L'0'), int64_t{INT_MAX} + 1);
    }
    void StartFraction() { m_inFraction = true; }
    bool IsInFraction() const { return m_inFraction; }
    int Value() const { return SaturateTo<int>(m_negative ? -m_value : m_value); }

private:
    int64_t m_value = 0;
    bool m_negative = false;
    bool m_inFraction = false;
};

void AppendNumber(CString& text, int value)
{
    text += CString::FromInt(value);
}

void AppendPoint(CString& text, CPoint point)
{
    AppendNumber(text, point.x);
    AppendComma(text);
    AppendNumber(text, point.y);
}

CPoint ToPathPoint(const ShapePathNode& node)
{
    return {ToPathUnits(node.x), ToPathUnits(node.y)};
}

// A point moved by a relative step; as numbers of the path saturate, so does the sum.
CPoint Moved(CPoint from, int dx, int dy)
{
    return {SaturateTo<int>(std::int64_t{from.x} + dx), SaturateTo<int>(std::int64_t{from.y} + dy)};
}
} // namespace

bool IsVmlBareCommand(std::wstring_view command)
{
    if (command == L"x" || command == L"e" || command == L"nf" || command == L"ns")
        return true;
    return command.size() == 2 && command[0] == L'h' && command[1] >= L'a' && command[1] <= L'i';
}

// Numbers must be separated by commas, blanks or command letters. A fraction is dropped. A sign starts a new number:
// writers leave out the comma before a negative number ("l10-5" is the point 10,-5), and reading the sign into the
// number before it would drop that coordinate and pair every later number with the wrong partner.
void CVmlPathParser::Parse(std::wstring_view source)
{
    CString text(source);
    text.MakeLower();

    ReadState state = ReadState::Start;
    std::wstring command;
    wchar_t prefix = 0;
    CNumberToken number;
    std::vector<int> numbers;

    const auto apply = [&] {
        ApplyCommand(command, numbers);
        numbers.clear();
        command.clear();
    };
    for (const wchar_t ch : text)
    {
        if (iswdigit(ch) || ch == L'-' || ch == L'+')
        {
            if (state == ReadState::InNumber && iswdigit(ch))
            {
                number.AddDigit(ch);
                continue;
            }
            if (state == ReadState::InNumber)
                numbers.push_back(number.Value());
            number.Start(ch);
            state = ReadState::InNumber;
        }
        else if (iswalpha(ch))
        {
            if (state == ReadState::AfterComma)
                numbers.push_back(0);
            else if (state == ReadState::InNumber)
                numbers.push_back(number.Value());
            if (state == ReadState::AfterComma || state == ReadState::InNumber || state == ReadState::AfterNumber)
            {
                apply();
                prefix = 0;
            }
            else if (state == ReadState::AfterLetter && !prefix && IsVmlBareCommand(command))
                apply();

            if (prefix)
            {
                const std::optional<std::wstring> combined = CombineCommand(prefix, ch);
                prefix = 0;
                if (combined)
                {
                    command = *combined;
                    state = ReadState::AfterLetter;
                    continue;
                }
            }
            if (kSingleCommands.find(ch) != std::wstring_view::npos)
                command.assign(1, ch);
            else if (kPrefixLetters.find(ch) != std::wstring_view::npos)
                prefix = ch;
            state = ReadState::AfterLetter;
        }
        else if (ch == L',')
        {
            if (state == ReadState::InNumber)
                numbers.push_back(number.Value());
            else if (state != ReadState::AfterNumber)
                numbers.push_back(0);
            state = ReadState::AfterComma;
        }
        else if (ch == L'.' && state == ReadState::InNumber)
            number.StartFraction();
        else if (iswspace(ch) && state == ReadState::InNumber)
        {
            numbers.push_back(number.Value());
            state = ReadState::AfterNumber;
        }
    }

    switch (state)
    {
    case ReadState::AfterComma:
        numbers.push_back(0);
        apply();
        break;
    case ReadState::InNumber:
        numbers.push_back(number.Value());
        apply();
        break;
    case ReadState::AfterNumber: apply(); break;
    case ReadState::AfterLetter:
        if (IsVmlBareCommand(command))
            apply();
        break;
    case ReadState::Start: break;
    }
}

void CVmlPathParser::AppendPairs(std::span<const int> numbers)
{
    for (size_t i = 0; i + 1 < numbers.size(); i += kPairSize)
        m_points.emplace_back(numbers[i], numbers[i + 1]);
}

void CVmlPathParser::ApplyCommand(std::wstring_view command, std::span<const int> numbers)
{
    if (HasArc())
        return;
    const size_t count = numbers.size();
    if (command == L"m")
    {
        if (count >= kPairSize)
            m_points.emplace_back(numbers[0], numbers[1]);
    }
    else if (command == L"l")
        AppendPairs(numbers);
    else if (command == L"c")
    {
        if (count < kCurveSize)
            return;
        AppendPairs(numbers.first(count / kCurveSize * kCurveSize));
        m_curved = true;
    }
    else if (command == L"x")
        m_closed = true;
    else if (command == L"r")
    {
        CPoint base = LastPoint();
        for (size_t i = 0; i + 1 < count; i += kPairSize)
        {
            base = Moved(base, numbers[i], numbers[i + 1]);
            m_points.push_back(base);
        }
    }
    else if (command == L"v")
    {
        CPoint base = LastPoint();
        for (size_t i = 0; i + kCurveSize <= count; i += kCurveSize)
        {
            for (size_t pair = 0; pair < kCurveSize; pair += kPairSize)
                m_points.push_back(Moved(base, numbers[i + pair], numbers[i + pair + 1]));
            base = m_points.back();
        }
        m_curved = true;
    }
    else if (command == L"ar")
    {
        if (count < kArcSize)
            return;
        m_points.clear();
        AppendPairs(numbers.first(kArcSize));
        m_arArc = true;
    }
    else if (command == L"at" || command == L"wa" || command == L"wr")
    {
        if (count < kArcSize)
            return;
        AppendPairs(numbers.subspan(4, 4));
        m_ellipticArc = true;
    }
    else if (command == L"qx" || command == L"qy")
    {
        for (size_t i = 0; i + 1 < count; i += kPairSize)
        {
            const bool hadPoint = !m_points.empty();
            m_points.emplace_back(numbers[i], numbers[i + 1]);
            if (hadPoint)
            {
                m_ellipticArc = true;
                break;
            }
        }
    }
}

void CVmlPathParser::MapToBox(int width, int height, int left, int top, int coordWidth, int coordHeight)
{
    const auto map = [](int value, int length, int origin, int coordLength) {
        const int64_t scaled = coordLength == 0 ? value : int64_t{value} * length / coordLength;
        return SaturateTo<int>(origin + scaled);
    };
    for (CPoint& point : m_points)
        point = CPoint(map(point.x, width, left, coordWidth), map(point.y, height, top, coordHeight));
}

std::vector<CPoint> ParsePointList(std::wstring_view text)
{
    std::vector<CPoint> points;
    // Whether x is known is held apart from its value. A value of -1 standing for "not yet known" would take a
    // coordinate of -1 twip, such as "-0.05pt", for a gap, and every later pair would be read one token off.
    std::optional<int> x;
    const auto takeToken = [&](std::wstring_view token) {
        if (token.empty())
            return;
        // Read as the other VML lengths are, not as a CSS length: the CSS reader gives a percentage as a negative
        // value for its caller to resolve, and here that would be taken for a point left of or above the shape; an em
        // is a font size here, where the CSS reader takes it for pixels.
        const int value = VmlLengthToTwips(ParseLengthWithUnit(token));
        if (!x)
            x = value;
        else
        {
            points.emplace_back(*x, value);
            x.reset();
        }
    };
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
    {
        if (i < text.size() && text[i] != L',' && !iswspace(text[i]))
            continue;
        takeToken(text.substr(start, i - start));
        start = i + 1;
    }
    return points;
}

VmlLength ParseLengthWithUnit(std::wstring_view source)
{
    CString text(source);
    text.Trim();
    VmlLength length;
    if (text.IsEmpty())
        return length;

    const bool negative = text[0] == L'-';
    if (negative)
        text.Delete(0);
    if (text[0] == L'.' && iswdigit(text[1]))
        text.Insert(0, L"0");

    CString unitText = text;
    if (iswdigit(text[0]))
    {
        wchar_t* end = nullptr;
        length.value = wcstod(text.c_str(), &end);
        length.hasNumber = true;
        unitText = CString(end);
        unitText.Trim();
    }

    static constexpr std::pair<std::wstring_view, VmlLengthUnit> kUnits[] = {
        {L"px", VmlLengthUnit::Pixel},      {L"pt", VmlLengthUnit::Point},      {L"pc", VmlLengthUnit::Pica},
        {L"mm", VmlLengthUnit::Millimetre}, {L"cm", VmlLengthUnit::Centimetre}, {L"in", VmlLengthUnit::Inch},
        {L"em", VmlLengthUnit::Em},         {L"ex", VmlLengthUnit::Ex},
    };
    length.unit = VmlLengthUnit::Other;
    if (unitText.IsEmpty())
    {
        length.unit = length.hasNumber ? VmlLengthUnit::None : VmlLengthUnit::Other;
        length.exact = length.hasNumber;
    }
    else if (unitText[0] == L'%')
    {
        length.unit = VmlLengthUnit::Percent;
        length.exact = unitText.GetLength() == 1;
    }
    else
    {
        for (const auto& [name, unit] : kUnits)
        {
            if (unitText.Left(2).CompareNoCase(name) == 0)
            {
                length.unit = unit;
                length.exact = unitText.GetLength() == 2;
                break;
            }
        }
    }
    if (negative)
        length.value = -length.value;
    return length;
}

int VmlLengthToTwips(const VmlLength& length)
{
    double factor = kTwipsPerPixel;
    switch (length.unit)
    {
    case VmlLengthUnit::Point: factor = kTwipsPerPoint; break;
    case VmlLengthUnit::Pica: factor = kTwipsPerPica; break;
    case VmlLengthUnit::Em: factor = kTwipsPerEm; break;
    case VmlLengthUnit::Millimetre: factor = kTwipsPerMillimetre; break;
    case VmlLengthUnit::Centimetre: factor = kTwipsPerCentimetre; break;
    case VmlLengthUnit::Inch: factor = kTwipsPerInch; break;
    case VmlLengthUnit::Ex: factor = kTwipsPerEx; break;
    default: break;
    }
    return SaturateTo<int>(length.value * factor);
}

std::vector<int> ParseLengthList(std::wstring_view text, wchar_t separator)
{
    std::vector<int> lengths;
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find(separator, start);
        if (end == std::wstring_view::npos)
            end = text.size();
        lengths.push_back(VmlLengthToTwips(ParseLengthWithUnit(text.substr(start, end - start))));
        start = end + 1;
    }
    return lengths;
}

void AppendComma(CString& text)
{
    text += L',';
}

int ToPathUnits(double value)
{
    return SaturateTo<int>(value * kPathUnitsPerShapeUnit);
}

void AppendPaintMarkers(int fillMode, int strokeMode, CString& text)
{
    if (fillMode == static_cast<int>(ShapeFillMode::FillOpen))
        text += L"nf";
    if (strokeMode == static_cast<int>(ShapeStrokeMode::StrokeGuide))
        text += L"ns";
}

namespace
{
// Writes one sub-path of an autoshape; `last` is the last point written before it.
class CSubPathWriter
{
public:
    CSubPathWriter(const CShapeSubPath& subPath, CString& text, CPoint& last)
        : m_nodes(subPath.GetNodes()), m_text(text), m_last(last), m_first(ToPathPoint(m_nodes.front())),
          m_fillMode(static_cast<int>(subPath.GetFillMode())), m_strokeMode(static_cast<int>(subPath.GetStrokeMode()))
    {
    }

    void Write()
    {
        size_t index = 0;
        while (index < m_nodes.size())
            index = WriteNode(index);
        if (m_figureOpen)
            EndFigure(L"e");
        if (m_special || m_fillMode == static_cast<int>(ShapeFillMode::FillOpen))
            return;
        m_text += L"m";
        AppendPoint(m_text, m_last);
        m_text += L"l";
        AppendPoint(m_text, m_first);
        EndFigure(L"e");
    }

private:
    static constexpr size_t kArcNodes = 3;
    static constexpr size_t kBezierNodes = 3;

    void EndFigure(std::wstring_view end)
    {
        AppendPaintMarkers(m_fillMode, m_strokeMode, m_text);
        m_text += end;
        m_figureOpen = false;
    }

    void OpenFigureAtLast()
    {
        if (m_figureOpen)
            return;
        m_text += L"m";
        AppendPoint(m_text, m_last);
        m_figureOpen = true;
    }

    void AppendLinePoint(CPoint point)
    {
        m_text += m_lineOpen ? L"," : L"l";
        m_lineOpen = true;
        AppendPoint(m_text, point);
    }

    // Returns the index of the next node to write.
    size_t WriteNode(size_t index)
    {
        const ShapePathNode& node = m_nodes[index];
        switch (node.command)
        {
        case ShapePathCommand::PathMoveTo:
            if (m_figureOpen)
                EndFigure(L"e");
            m_lineOpen = false;
            m_text += L"m";
            AppendPoint(m_text, ToPathPoint(node));
            m_figureOpen = true;
            return index + 1;
        case ShapePathCommand::PathLineTo:
            OpenFigureAtLast();
            AppendLinePoint(ToPathPoint(node));
            m_last = ToPathPoint(node);
            return index + 1;
        case ShapePathCommand::PathPolygon: WritePolygon(index); return m_nodes.size();
        case ShapePathCommand::PathEllipse: WriteEllipse(); return m_nodes.size();
        case ShapePathCommand::PathArcCcw:
        case ShapePathCommand::PathArcCw:
            if (index + kArcNodes > m_nodes.size())
                return m_nodes.size();
            WriteArc(index);
            return index + kArcNodes;
        case ShapePathCommand::PathBezierTo:
            if (index + kBezierNodes > m_nodes.size())
                return m_nodes.size();
            m_figureOpen = false;
            m_lineOpen = false;
            m_text += L"c";
            for (size_t i = 0; i < kBezierNodes; ++i)
            {
                if (i > 0)
                    AppendComma(m_text);
                AppendPoint(m_text, ToPathPoint(m_nodes[index + i]));
            }
            m_last = ToPathPoint(m_nodes[index + kBezierNodes - 1]);
            return index + kBezierNodes;
        default: return index + 1;
        }
    }

    void WritePolygon(size_t index)
    {
        m_special = true;
        for (size_t i = index; i < m_nodes.size(); ++i)
        {
            const CPoint point = ToPathPoint(m_nodes[i]);
            if (!m_figureOpen)
            {
                m_text += L"m";
                AppendPoint(m_text, point);
                m_figureOpen = true;
            }
            else
                AppendLinePoint(point);
        }
        EndFigure(L"xe");
    }

    void WriteEllipse()
    {
        m_special = true;
        if (m_nodes.size() < 2)
            return;
        const CPoint corner = ToPathPoint(m_nodes[0]);
        const CPoint size = ToPathPoint(m_nodes[1]);
        const CPoint farCorner = corner + CSize(size.x, size.y);
        m_text += L"at";
        AppendPoint(m_text, corner);
        AppendComma(m_text);
        AppendPoint(m_text, farCorner);
        AppendComma(m_text);
        AppendPoint(m_text, corner);
        AppendComma(m_text);
        AppendPoint(m_text, corner);
        EndFigure(L"xe");
    }

    void WriteArc(size_t index)
    {
        const ShapeBox box{m_nodes[index].x, m_nodes[index].y, m_nodes[index + 1].x, m_nodes[index + 1].y};
        const ShapePathNode& angles = m_nodes[index + 2];
        const auto toPath = [](CPoint point) { return CPoint(ToPathUnits(point.x), ToPathUnits(point.y)); };
        const CPoint start = toPath(EllipsePointAtAngle(box, static_cast<float>(angles.x)));
        const CPoint end = toPath(EllipsePointAtAngle(box, static_cast<float>(angles.y)));
        if (index == 0)
            m_first = start;
        if (index >= 2)
        {
            m_text += L"m";
            AppendPoint(m_text, start);
            m_text += L"l";
            AppendPoint(m_text, m_last);
            AppendPaintMarkers(m_fillMode, m_strokeMode, m_text);
            m_figureOpen = false;
            m_lineOpen = false;
        }
        m_text += m_nodes[index].command == ShapePathCommand::PathArcCcw ? L"ar" : L"wr";
        const CPoint corner = ToPathPoint(m_nodes[index]);
        const CPoint size = ToPathPoint(m_nodes[index + 1]);
        AppendPoint(m_text, corner);
        AppendComma(m_text);
        AppendPoint(m_text, corner + CSize(size.x, size.y));
        AppendComma(m_text);
        AppendPoint(m_text, start);
        AppendComma(m_text);
        AppendPoint(m_text, end);
        AppendPaintMarkers(m_fillMode, m_strokeMode, m_text);
        m_last = end;
    }

    const std::vector<ShapePathNode>& m_nodes;
    CString& m_text;
    CPoint& m_last;
    CPoint m_first;
    int m_fillMode;
    int m_strokeMode;
    bool m_figureOpen = false;
    bool m_lineOpen = false;
    bool m_special = false;
};
} // namespace

void AppendShapePath(const CShape& shape, CString& text)
{
    std::optional<CPoint> last;
    CPoint lastPoint;
    for (const CShapeSubPath& subPath : shape.GetGeometry().GetSubPaths())
    {
        if (subPath.GetStrokeMode() == ShapeStrokeMode::StrokeNone)
            continue;
        if (subPath.GetNodes().empty())
            return;
        // Before the first figure there is no last point: a leading line starts where the sub-path starts.
        if (!last)
            lastPoint = ToPathPoint(subPath.GetNodes().front());
        CSubPathWriter(subPath, text, lastPoint).Write();
        last = lastPoint;
    }
}

CString ArcPathText(int quadrant)
{
    static constexpr std::wstring_view kArcPaths[] = {
        L"m0,0qx21600,21600e",
        L"m21600,0qx0,21600e",
        L"m0,0qy21600,21600e",
        L"m21600,0qy0,21600e",
    };
    return CString(kArcPaths[std::clamp(quadrant, 0, CountOf(kArcPaths) - 1)]);
}

CString PiePathText(CSize box, CPoint start, CPoint end)
{
    CString text = L"ar0,0,";
    AppendPoint(text, CPoint(box));
    AppendComma(text);
    AppendPoint(text, start);
    AppendComma(text);
    AppendPoint(text, end);
    text += L"l";
    AppendPoint(text, CPoint(box.cx / 2, box.cy / 2));
    text += L"xe";
    return text;
}

namespace
{
// The vertices scaled from their own extent (a zero extent counts as 1) to the box.
std::vector<CPoint> ScaleVertices(std::span<const CPoint> vertices, CSize box)
{
    const CRect extent = vertices.empty() ? CRect() : GetPointsBounds(vertices);
    const int64_t width = std::max(extent.Width(), 1);
    const int64_t height = std::max(extent.Height(), 1);
    std::vector<CPoint> scaled;
    scaled.reserve(vertices.size());
    for (const CPoint& vertex : vertices)
        scaled.emplace_back(SaturateTo<int>(box.cx * int64_t{vertex.x} / width),
                            SaturateTo<int>(box.cy * int64_t{vertex.y} / height));
    return scaled;
}
} // namespace

CString PolylinePointsText(std::span<const CPoint> vertices, CSize box)
{
    CString text;
    for (const CPoint& point : ScaleVertices(vertices, box))
    {
        if (!text.IsEmpty())
            AppendComma(text);
        text.AppendFormat(L"%dpt,%dpt", point.x / kTwipsPerPoint, point.y / kTwipsPerPoint);
    }
    return text;
}

CString PolygonPathText(std::span<const CPoint> vertices, CSize box, bool closed, bool curved)
{
    const std::vector<CPoint> points = ScaleVertices(vertices, box);
    CString text;
    if (points.empty())
        return text;
    text += L"m";
    AppendPoint(text, points.front());
    text += curved ? L"hdc" : L"l";
    for (size_t i = 1; i < points.size(); ++i)
    {
        if (i > 1)
            AppendComma(text);
        AppendPoint(text, points[i]);
    }
    if (closed)
        text += L"x";
    else if (curved)
        text += L"ha";
    text += L"e";
    return text;
}
