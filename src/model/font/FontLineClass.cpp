#include "model/font/FontLineClass.h"

#include "framework/core/Numeric.h"

namespace
{
constexpr int kUsualLineHeight = 115;

struct LineClass
{
    int heightPercent;
    std::initializer_list<std::wstring_view> faceNames;
};

// A class is its place in this table.
const LineClass kLineClasses[] = {
    {176, {L"Arial Unicode MS"}},
    {175, {L"맑은 고딕"}},
    {162, {L"Viner Hand ITC"}},
    {159, {L"Papyrus"}},
    {154, {L"Lucida Sans Unicode"}},
    {151, {L"Jokerman", L"휴먼편지체", L"윤디자인고딕"}},
    {148, {L"Bauhaus 93"}},
    {142, {L"Arial Black", L"휴먼아미체", L"윤디자인명조"}},
    {139, {L"Comic Sans MS"}},
    {138, {L"Lucida Handwriting", L"휴먼옛체"}},
    {136, {L"Kristen ITC", L"Palatino Linotype", L"Vineta BT", L"휴먼둥근헤드라인"}},
    {137, {L"Fences", L"Forte", L"Goudy Stout", L"Lucida Calligraphy"}},
    {134, {L"Curlz MT", L"Segoe UI", L"Ravie", L"Matura MT Script Capitals"}},
    {133, {L"Algerian", L"OldDreadfulNo7 BT", L"훈민일본어sJIS"}},
    {131,
     {L"MT Extra", L"Tempus Sans ITC", L"MingLiU", L"MS Gothic", L"MS Mincho", L"MS PGothic", L"MS PMincho",
      L"MS UI Gothic", L"NSimSun", L"PMingLiU", L"SimSun", L"SimHei"}},
    {131, {L"Pristina", L"Sylfaen"}},
    {128, {L"Blackadder ITC", L"Elephant", L"Snap ITC", L"Umbra BT"}},
    {125, {L"Bradley Hand ITC", L"Gill Sans Ultra Bold", L"Rage Italic"}},
    {126, {L"Harlow Solid Italic"}},
    {127, {L"Snell BT"}},
    {123,
     {L"Brush Script MT", L"Century Gothic", L"MS Reference Specialty", L"Symbol", L"VAGRounded BT", L"Wide Latin",
      L"UnivrstyRoman BT"}},
    {123, {L"Freehand591 BT", L"Geometr231 BT"}},
    {124,
     {L"Book Antiqua", L"BrushScript BT", L"Gill Sans Ultra Bold Condensed", L"Showcard Gothic", L"ZapfCalligr BT",
      L"Palatino Bold"}},
    {121,
     {L"Blippo Blk BT", L"Palatino", L"Dutch801 XBd BT", L"Geometr231 Hv BT", L"Gill Sans MT Condensed", L"Nina",
      L"Century", L"Century Schoolbook", L"CentSchbook BT", L"Castellar", L"Tahoma", L"Stencil BT", L"Script MT Bold"}},
    {121,
     {L"Magneto", L"Old English Text MT", L"Vladimir Script", L"Verdana", L"MS Reference Sans Serif",
      L"ParkAvenue BT"}},
    {122,
     {L"Dutch801 Rm BT", L"Cooper BlkIt BT", L"Impact", L"Corbel", L"Cooper Blk BT", L"Constantia", L"Candara",
      L"Calibri", L"Mistral", L"Vivaldi", L"SnowCap BT"}},
    {119,
     {L"Agency FB", L"Bernard MT Condensed", L"Freefrm721 BT", L"HolidayPi BT", L"Juice ITC", L"Perpetua Titling MT",
      L"Stencil"}},
    {119, {L"Gill Sans MT Ext Condensed Bold", L"PTBarnum BT", L"NewspaperPi BT", L"NewsGoth BT"}},
    {120,
     {L"Bodoni MT", L"FuturaBlack BT", L"GeoSlab703 Md BT", L"GeoSlab703 XBd BT", L"Goudy Old Style",
      L"GoudyHandtooled BT", L"Incised901 Ct BT", L"BroadwayEngraved BT", L"Informal011 BT", L"Informal Roman",
      L"Maiandra GD", L"Shotgun BT", L"Swis721 Blk BT", L"Swis721 BT", L"Swis721 Lt BT", L"WeddingText BT"}},
    {117, {L"Engravers MT", L"Gloucester MT Extra Condensed", L"High Tower Text", L"Trebuchet MS"}},
    {118, {L"Bodoni MT Black", L"Consolas", L"Exotc350 DmBd BT", L"Felix Titling"}},
    {118,
     {L"Balloon XBd BT", L"Bodoni MT Condensed", L"Bookman Old Style", L"Cambria Math", L"Cambria",
      L"Edwardian Script ITC", L"FormalScrp421 BT", L"Harrington", L"Freestyle Script", L"Imprint MT Shadow",
      L"Lucida Bright", L"Lucida Fax", L"Lucida Sans", L"Lucida Sans Typewriter", L"Rockwell Condensed",
      L"Rockwell Extra Bold", L"Rockwell", L"Staccato555 BT"}},
    {113, {L"Garamond", L"Poor Richard"}},
    {113,
     {L"Berlin Sans FB Demi", L"Broadway", L"Courier New", L"Eras Light ITC", L"Franklin Gothic Demi",
      L"Franklin Gothic Demi Cond", L"Franklin Gothic Medium", L"Franklin Gothic Heavy", L"Franklin Gothic Medium Cond",
      L"French Script MT", L"Franklin Gothic Book", L"Microsoft Sans Serif"}},
    {114,
     {L"Baskerville Old Face", L"Californian FB", L"Centaur", L"Eras Medium ITC", L"Georgia", L"Impuls BT",
      L"Wingdings 3"}},
    {111, {L"Bell MT", L"Britannic Bold", L"Copperplate Gothic Bold", L"Monotype Corsiva", L"Wingdings"}},
    {112, {L"Bookshelf Symbol 5"}},
    {109, {L"Tw Cen MT", L"H_MULTI2"}},
    {110, {L"Kunstler Script"}},
    {110, {L"Berlin Sans FB", L"Copperplate Gothic Light"}},
    {107, {L"H_PROSYM", L"Niagara Engraved", L"Niagara Solid"}},
    {108, {L"H_MULTI1"}},
    {108, {L"Tw Cen MT Condensed Extra Bold"}},
    {106, {L"Colonna MT", L"Footlight MT Light", L"Wingdings 2"}},
    {106, {L"H_ESPERANTO"}},
    {106, {L"Tw Cen MT Condensed", L"Parchment", L"Modern No. 20", L"Haettenschweiler"}},
    {104, {L"CopprplGoth BT"}},
    {105, {L"BankGothic Md BT"}},
    {103, {L"OCR A Extended", L"MS Outlook"}},
    {101, {L"Playbill"}},
    {101, {L"Vrinda"}},
    {99,
     {L"Bookshelf Symbol 7",
      L"H_CIRNUM",
      L"H_EQSYM1",
      L"H_EQSYM2",
      L"H_KEYBD",
      L"Webdings",
      L"VisualUI",
      L"Marlett",
      L"MaritimeReversed BT",
      L"Lucida Console",
      L"H_HEBREW",
      L"Kartika",
      L"신명조확장하나",
      L"신명조확장둘",
      L"신명조확장셋",
      L"약물",
      L"영문꾸미기(가)",
      L"영문꾸미기(나)",
      L"영문꾸미기(다)",
      L"쪽자",
      L"화살표",
      L"훈민고어명조",
      L"훈민일어중고딕"}},
    {92, {L"Palace Script MT"}},
    {115,
     {L"Gautami", L"Euro Gungso", L"Euro Gulim", L"Euro Dotum", L"Euro Batang", L"Estrangelo Edessa", L"Eras Demi ITC",
      L"Cooper Black", L"Bodoni MT Poster Compressed", L"Arial Narrow", L"Onyx"}},
    {115, {}},
    {116,
     {L"Gill Sans MT", L"Eras Bold ITC", L"Arial Rounded MT Bold", L"Ribbon131 Bd BT", L"Orbit-B BT", L"Courier10 BT"}},
    {131, {}},
    {215, {L"윤디자인웹고딕", L"윤디자인웹명조"}},
    {166, {L"한컴바탕확장", L"한양신명조"}},
    {145, {L"휴먼모음T", L"휴먼엑스포"}},
};
} // namespace

int GetFontLineClass(std::wstring_view faceName, int defaultClass)
{
    for (int lineClass = 0; lineClass < CountOf(kLineClasses); ++lineClass)
    {
        if (std::ranges::count(kLineClasses[lineClass].faceNames, faceName) > 0)
            return lineClass;
    }
    return defaultClass;
}

int GetLineHeightPercent(int lineClass)
{
    return IsValidIndex(kLineClasses, lineClass) ? kLineClasses[lineClass].heightPercent : kUsualLineHeight;
}
