/*
 * Holds helpers that the rest of the runtime calls directly: packing text, splitting paths,
 * placing objects in 2D, drawing random numbers, converting times and colours to and from text,
 * and listing files. Most work on their arguments alone and share the small Split, Join and
 * ReplaceAll functions. What must outlive a call, namely the random source, the clipboard slot and
 * the subclass registry, sits in function-local statics built on first use. The move and scale
 * helpers are coroutines instead: they advance one step per MoveNext and look at their object
 * again after each wait.
 */
#include "runtime/Util.h"

#include <cxxabi.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <stdexcept>

#include "engine/Camera.h"
#include "engine/CharConv.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Utf8.h"
#include "platform/codec/Zlib.h"
#include "runtime/CWait.h"

namespace Vesk {

// Deflates first and encodes second, so the result is plain Base64 text; UnzipString undoes the
// two steps in reverse.
std::string Util::ZipString(std::string_view text) {
    return platform::codec::Base64Encode(platform::codec::ZlibDeflate(text, 9));
}

// Never reports failure to the caller: input that does not decode or inflate is logged and handed
// back unchanged, so text that was never packed comes through as it was.
std::string Util::UnzipString(std::string_view packed) {
    if (packed.empty()) return {};
    if (auto bytes = platform::codec::Base64Decode(packed)) {
        // Read as UTF-8: a broken byte becomes U+FFFD instead of spoiling the whole text.
        auto cap = platform::codec::TextInflateCap(bytes->size());
        // The limit on the output is worked out from the decoded size. A failed inflate falls
        // through to the same warning as bad Base64.
        if (auto text = platform::codec::ZlibInflate(*bytes, cap))
            return platform::codec::ReplaceInvalidUtf8(*text);
    }
    engine::LogWarning("String decompressing is been failed");
    return std::string(packed);
}

// ---------------------------------------------------------------- FileName

namespace {
// Keeps empty pieces, so n separators give n + 1 pieces and the result is never empty; the
// FileName constructor relies on this when it calls back(). "a//b" split by '/' gives "a", "" and
// "b".
std::vector<std::string> Split(std::string_view s, char by) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(by, start);
        out.emplace_back(
            s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}
// Joins only the first count pieces, which lets a caller drop the last one by passing size() - 1.
// The count must not exceed parts.size(); zero gives the empty text.
std::string Join(const std::vector<std::string>& parts, size_t count, char with) {
    std::string s;
    for (size_t i = 0; i < count; ++i) {
        if (i) s += with;
        s += parts[i];
    }
    return s;
}
// One pass from left to right: inserted text is not searched again. The from text must not be
// empty, since the search would then stay at the same place forever.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    // Built anew rather than replaced in place (GCC 12 warns wrongly about in-place replace).
    std::string out;
    out.reserve(s.size());
    size_t start = 0;
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, start)) {
        out.append(s, start, at - start);
        out.append(to);
        start = at + from.size();
    }
    out.append(s, start, std::string::npos);
    s = std::move(out);
}
}  // namespace

// Splits at the last slash, then at the last dot. "C:\a\b.tar.gz" gives FullPath "C:/a/b.tar.gz",
// PathOnly "C:/a" without a closing slash, NameOnly "b.tar" and ExtensionOnly "gz".
Util::FileName::FileName(std::string_view path) {
    FullPath = std::string(path);
    ReplaceAll(FullPath, "\\", "/");
    // Must follow the backslash step, so that a doubled backslash, by now "//", also shrinks to
    // one slash.
    ReplaceAll(FullPath, "//", "/");
    auto pieces = Split(FullPath, '/');
    NameOnlyWithExt = pieces.back();
    PathOnly = Join(pieces, pieces.size() - 1, '/');
    auto dots = Split(NameOnlyWithExt, '.');
    ExtensionOnly = dots.back();
    NameOnly = Join(dots, dots.size() - 1, '.');
}

// ---------------------------------------------------------------- placement

void Util::Put2DOnlyUsingTransform(engine::Transform* subject, engine::Vector3 p, Space space) {
    // Moves the subject in x and y only. Its own z is read back in the same space and written
    // again, so p.z is ignored and the depth stays as it was.
    if (!subject) return;
    if (space == Space::World) {
        engine::Vector3 own = subject->Position();
        subject->SetPosition({p.x, p.y, own.z});
    } else {
        engine::Vector3 own = subject->LocalPosition();
        subject->SetLocalPosition({p.x, p.y, own.z});
    }
}
// Reads the target in the same space the subject is written in. With the local space, the two
// numbers match but the places on screen may differ if the parents do.
void Util::Put2DOnlyUsingTransform(engine::Transform* subject, engine::Transform* target,
                                   Space space) {
    if (!subject || !target) return;
    Put2DOnlyUsingTransform(
        subject, space == Space::World ? target->Position() : target->LocalPosition(), space);
}
void Util::Put2DOnly(engine::GameObject* subject, engine::GameObject* target, Space space) {
    if (!subject || !target) return;
    Put2DOnlyUsingTransform(&subject->transform(), &target->transform(), space);
}
void Util::Put2DOnly(engine::GameObject* subject, engine::Vector3 position, Space space) {
    if (!subject) return;
    Put2DOnlyUsingTransform(&subject->transform(), position, space);
}

// Both axes are divided by the height, so one unit is equally long in x and y. The centre of the
// reference screen maps to (0, 0), y runs from -1 to 1 and x from -w/h to w/h.
engine::Vector3 Util::TransformScreenPositionToNormalizedPosition(engine::Vector2 screen) {
    const float w = engine::Camera::kReferenceWidth, h = engine::Camera::kReferenceHeight;
    return {(2 * screen.x - w) / h, (2 * screen.y - h) / h, 0};
}

// ---------------------------------------------------------------- random

std::mt19937& Util::intRandomizer() {
    // Seeded once, from the low 32 bits of the steady clock at the first call; later calls
    // continue the same sequence.
    static std::mt19937 source(
        uint32_t(std::chrono::steady_clock::now().time_since_epoch().count() & 0xFFFFFFFFu));
    return source;
}

// Both ends can come out. For 3 to 5 the span is 3, so a draw of 7 gives 3 + 7 % 3 = 4. An empty
// or reversed range returns min without using up a draw.
int Util::GetRandomNumberIntInclusive(int min, int max) {
    if (min >= max) return min;
    // A non-negative integer below 2^31 - 1, as the runtime's integer source gives.
    std::uniform_int_distribution<int64_t> next(0, INT32_MAX - 1);
    // Widened before subtracting, because max - min + 1 can overflow an int, for example from
    // INT32_MIN to INT32_MAX.
    int64_t span = int64_t(max) - int64_t(min) + 1;
    return int(int64_t(min) + next(intRandomizer()) % span);
}

float Util::GetRandomNumberFloatInclusive(float min, float max) {
    if (min >= max) return min;
    return min + (max - min) * engine::Random::Value();
}

// The difference of two separate draws: if Value() stays within 0 to 1, the result stays within -1
// to 1, and values near 0 come up more often than the ends.
float Util::Random_n1Top1_Inclusive() {
    float u1 = engine::Random::Value();
    float u2 = engine::Random::Value();
    return u1 - u2;
}

// ---------------------------------------------------------------- text, time, colour

namespace {
// Fills the numbered places of a pattern. The numbers contain no braces, so the second replacement
// cannot hit text put in by the first; a pattern without {1} simply ignores b.
std::string Fill(std::string_view pattern, long long a, long long b = 0) {
    std::string s(pattern);
    ReplaceAll(s, "{0}", std::to_string(a));
    ReplaceAll(s, "{1}", std::to_string(b));
    return s;
}
}  // namespace

// Shows at most the two largest units and cuts off the rest. Months count as 30 days and years as
// 365, so 400 days reads as 1 year 1 month and 364 days as 12 months 0 weeks. The tests run from
// the largest unit down, and the first match returns.
std::string Util::TimeSpanToReadableText(std::chrono::seconds span) {
    const long long total = span.count();
    const long long d = total / 86400;
    const long long h = (total / 3600) % 24;
    const long long m = (total / 60) % 60;
    const long long s = total % 60;
    if (d >= 36500) {
        long long c = d / 36500;
        return Fill("{0}세기 {1}년", c, (d - 36500 * c) / 365);
    }
    if (d >= 365) {
        long long y = d / 365;
        return Fill("{0}년 {1}개월", y, (d - 365 * y) / 30);
    }
    if (d >= 30) {
        long long mo = d / 30;
        return Fill("{0}개월 {1}주", mo, (d - 30 * mo) / 7);
    }
    if (d >= 7) {
        long long w = d / 7;
        return Fill("{0}주 {1}일", w, d - 7 * w);
    }
    if (d >= 1) return Fill("{0}일 {1}시간", d, h);
    if (h >= 1) return Fill("{0}시간 {1}분", h, m);
    // From five minutes on the seconds are dropped: 5:30 shows only the minutes, while 4:30 shows
    // both.
    if (m >= 5) return Fill("{0}분", m);
    if (m >= 1) return Fill("{0}분 {1}초", m, s);
    return Fill("{0}초", s);
}

std::string Util::DatetimeToTimestamp(engine::SystemTime time) {
    using namespace std::chrono;
    // floor rounds towards the past, so the time of day is never negative even before 1970: one
    // second before the epoch prints as 1969-12-31 23:59:59. No time zone is applied.
    auto day = floor<days>(time);
    year_month_day ymd{day};
    hh_mm_ss<seconds> hms{floor<seconds>(time - day)};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02lld:%02lld:%02lld", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), (long long)hms.hours().count(),
                  (long long)hms.minutes().count(), (long long)hms.seconds().count());
    return buf;
}

// Swaps the Korean morning and afternoon markers for AM and PM, the only ones the timestamp parser
// looks for.
std::string Util::DateTimeToEnglish(std::string text) {
    ReplaceAll(text, "오전", "AM");
    ReplaceAll(text, "오후", "PM");
    return text;
}

engine::SystemTime Util::MinDateTime() {
    // The clock's own earliest instant (year 1 is out of its range).
    return engine::SystemTime::min();
}

// Gives MinDateTime() for text that does not parse. No parsed text can give that value, because
// the parser refuses the clock's first day.
engine::SystemTime Util::DateTimeFromTimestamp(std::string_view text) {
    return TryDateTimeFromTimestamp(text).value_or(MinDateTime());
}

std::optional<engine::SystemTime> Util::TryDateTimeFromTimestamp(std::string_view text) {
    using namespace std::chrono;
    if (text.empty()) return std::nullopt;
    std::string s = DateTimeToEnglish(std::string(text));
    // Date "y-m-d" (also "/" or ". "), then an optional time "H:mm[:ss]" with AM/PM before or
    // after it.
    bool pm = false, am = false;
    // The markers are cut out before scanning, so "PM 3:05" and "3:05 PM" leave the digits in the
    // same order for sscanf.
    if (auto at = s.find("PM"); at != std::string::npos) pm = true, s.erase(at, 2);
    if (auto at = s.find("AM"); at != std::string::npos) am = true, s.erase(at, 2);
    for (char& c : s) {
        if (c == '/' || c == '.' || c == 'T') c = '-';
    }
    int y = 0, mo = 0, d = 0, hh = 0, mi = 0, ss = 0;
    // The count tells how far the text matched: 3 is a date alone, 5 adds hours and minutes, 6
    // adds seconds. A lone hour (4) is refused, and so is an incomplete date.
    int n = std::sscanf(s.c_str(), " %d - %d - %d %d:%d:%d", &y, &mo, &d, &hh, &mi, &ss);
    if (n != 3 && n < 5) return std::nullopt;
    // On the 12-hour clock 3 PM becomes 15 and 12 PM stays 12, while 12 AM becomes 0.
    if (pm && hh < 12) hh += 12;
    if (am && hh == 12) hh = 0;
    year_month_day ymd{year{y}, month{unsigned(mo)}, day{unsigned(d)}};
    // ok() refuses days that do not exist, such as 30 February; the time fields need their own
    // range checks.
    if (!ymd.ok() || hh > 23 || mi > 59 || ss > 59 || hh < 0 || mi < 0 || ss < 0)
        return std::nullopt;
    // Outside the clock's range the sum would overflow; such a text is not a time we wrote.
    sys_days date{ymd};
    // The first and last day are refused whole, since part of each can lie beyond what the clock
    // holds.
    if (date <= floor<days>(engine::SystemTime::min()) ||
        date >= floor<days>(engine::SystemTime::max()))
        return std::nullopt;
    return date + hours{hh} + minutes{mi} + seconds{ss};
}

bool Util::IsDaySame(engine::SystemTime now, engine::SystemTime last) {
    using namespace std::chrono;
    // Compares whole days counted from the epoch, so 23:59 and 00:01 two minutes later are
    // different days.
    return floor<days>(now) == floor<days>(last);
}

std::string Util::ToString(engine::Vector2 v) {
    return "Vector2(" + detail::FloatText(v.x) + ", " + detail::FloatText(v.y) + ")";
}
std::string Util::ToString(engine::Vector3 v) {
    return "Vector3(" + detail::FloatText(v.x) + ", " + detail::FloatText(v.y) + ", " +
           detail::FloatText(v.z) + ")";
}
std::string Util::ToString(Vector4 v) {
    return "Vector4(" + detail::FloatText(v.x) + ", " + detail::FloatText(v.y) + ", " +
           detail::FloatText(v.z) + ", " + detail::FloatText(v.w) + ")";
}

// A character that is not a hexadecimal digit counts as 0, so the colour readers do not reject bad
// digits.
int Util::HexToInt(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

namespace {
// Reads two digits as one byte scaled to 0 to 1: "80" is 128, which gives about 0.502. The caller
// must make sure that at + 1 lies inside the text.
float Pair(std::string_view t, size_t at) {
    return float(Util::HexToInt(t[at]) * 16 + Util::HexToInt(t[at + 1])) / 255.0f;
}
}  // namespace

// The digits start at the first character, with no '#' before them. Text shorter than six
// characters gives white, and anything after the sixth is ignored.
engine::Color Util::RGBColorFromString(std::string_view text) {
    if (text.size() < 6) return engine::Color::White();
    return {Pair(text, 0), Pair(text, 2), Pair(text, 4), 255.0f};
}

// Unlike the RGB reader, this throws on short text instead of choosing a default colour.
engine::Color Util::RGBAColorFromString(std::string_view text) {
    if (text.size() < 8)
        throw std::invalid_argument("RGBA colour text needs eight hexadecimal digits");
    return {Pair(text, 0), Pair(text, 2), Pair(text, 4), Pair(text, 6)};
}

std::string Util::ColorToTag(engine::Color c) {
    // Cuts off the fraction rather than rounding, so 0.5 becomes 127 (7F), and holds values above
    // 1 at 255.
    auto part = [](float v) {
        int i = int(v * 255);
        return i >= 256 ? 255 : i;
    };
    char buf[16];
    // The mask keeps each part to two digits, so the tag is eight characters long and fits the
    // buffer. Alpha is not written.
    std::snprintf(buf, sizeof buf, "[%02X%02X%02X]", part(c.r) & 0xFF, part(c.g) & 0xFF,
                  part(c.b) & 0xFF);
    return buf;
}

// Matches the number exactly against the table; any other number gives black, whether or not
// inverted is set.
engine::Color Util::ScoreColor(int number, bool inverted) {
    struct Entry {
        int n, r, g, b;
    };
    static constexpr Entry kTable[] = {
        {2, 235, 187, 119},     {4, 202, 147, 98},      {8, 172, 118, 97},
        {16, 168, 204, 81},     {32, 87, 143, 54},      {64, 43, 93, 55},
        {128, 250, 154, 28},    {256, 232, 92, 49},     {512, 200, 29, 29},
        {1024, 212, 65, 155},   {2048, 128, 75, 201},   {4096, 75, 62, 199},
        {8192, 74, 141, 223},   {16384, 66, 194, 217},  {32768, 150, 243, 231},
        {65536, 229, 229, 229}, {131072, 255, 255, 255}};
    for (const auto& e : kTable) {
        if (e.n != number) continue;
        engine::Color c{e.r / 255.0f, e.g / 255.0f, e.b / 255.0f, 255.0f};
        if (inverted) c = {1 - c.r, 1 - c.g, 1 - c.b, 1};
        return c;
    }
    return engine::Color::Black();
}

namespace {
// The clipboard's state: a text of its own, plus optional functions that connect it to another
// clipboard.
struct ClipboardSlot {
    std::string text;
    std::function<std::string()> read;
    std::function<void(const std::string&)> write;
};
ClipboardSlot& Clipboard() {
    static ClipboardSlot slot;
    return slot;
}
}  // namespace

std::string Util::ClipBoard() {
    return Clipboard().read ? Clipboard().read() : Clipboard().text;
}
void Util::SetClipBoard(std::string text) {
    // The writer must run first, because the next line moves the text away. The slot keeps its own
    // copy even when a writer is set, so ClipBoard() can return it if there is no reader.
    if (Clipboard().write) Clipboard().write(text);
    Clipboard().text = std::move(text);
}
// Replaces both functions at once; passing empty ones goes back to the slot's own text, which is
// left untouched here.
void Util::UseClipboard(std::function<std::string()> read,
                        std::function<void(const std::string&)> write) {
    Clipboard().read = std::move(read);
    Clipboard().write = std::move(write);
}

// ---------------------------------------------------------------- task bodies

Routine Util::MoveToLocalPosition(engine::Transform* t, float time, engine::Vector3 target,
                                  int graph) {
    engine::Ref<engine::Transform> ref(t);
    if (!ref) co_return;
    // The body first runs at the first MoveNext, so the start is where the object stands then, not
    // where it stood when the routine was made.
    const engine::Vector3 from = ref->LocalPosition();
    float e = 0;
    while (e < time) {
        co_yield nullptr;
        // The object may be destroyed while the routine waits, so the handle is checked again
        // after the yield and before it is used.
        if (!ref) co_return;
        e += engine::Time::DeltaTime();
        float r = std::min(e / time, 1.0f);
        // Graph 1 starts fast and slows down, 2 starts slowly and speeds up, and anything else is
        // linear. Halfway (r = 0.5) they give about 0.707, 0.293 and 0.5.
        float c = graph == 1   ? std::sin(r * std::numbers::pi_v<float> / 2)
                  : graph == 2 ? 1 - std::cos(r * std::numbers::pi_v<float> / 2)
                               : r;
        ref->SetLocalPosition(engine::Vector3::LerpUnclamped(from, target, c));
    }
    // Lands exactly on the target. With a time of zero or less the loop is skipped, and this is
    // the whole move.
    if (ref) ref->SetLocalPosition(target);
}

// Works like MoveToLocalPosition but takes its progress from a CWait, which it polls itself and
// never yields. The first scale is set before the first wait, not after it.
Routine Util::ScaleLocalTo(engine::GameObject* o, engine::Vector3 toScale, float time, int curve,
                           bool ignore) {
    engine::Ref<engine::GameObject> ref(o);
    if (!ref) co_return;
    const engine::Vector3 from = ref->transform().LocalScale();
    CWait timer(time);
    timer.IgnorePause = ignore;
    while (!timer.IsExpired()) {
        float r = timer.FlowedRatio();
        float c = curve == 1   ? timer.FlowedRatioSin()
                  : curve == 2 ? timer.FlowedRatio1MinusCos()
                               : r;
        ref->transform().SetLocalScale(engine::Vector3::LerpUnclamped(from, toScale, c));
        co_yield nullptr;
        if (!ref) co_return;
    }
    // Needs no check of its own, as nothing waits between the last check and this line. It sets
    // the exact final scale, since the last step in the loop may fall short of it.
    ref->transform().SetLocalScale(toScale);
}

// ---------------------------------------------------------------- lists and values

std::vector<int> Util::MakeIntList(int min, int max) {
    // Both ends are included, and min above max gives an empty list.
    std::vector<int> out;
    for (int i = min; i <= max; ++i) {
        out.push_back(i);
        // Stops before ++i would overflow, which it would do when max is INT32_MAX.
        if (i == INT32_MAX) break;
    }
    return out;
}

// Appends to the caller's list and returns that same list. A folder that cannot be opened adds
// nothing.
std::vector<std::filesystem::path>& Util::FindFilesRecursively(
    const std::filesystem::path& dir, std::vector<std::filesystem::path>& usethis) {
    std::error_code ec;
    std::vector<std::filesystem::path> files, dirs;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        (entry.is_directory(ec) ? dirs : files).push_back(entry.path());
    }
    // The order of a directory_iterator is unspecified, so sorting makes the result repeatable. A
    // folder's own files come before those of its subfolders.
    std::sort(files.begin(), files.end());
    std::sort(dirs.begin(), dirs.end());
    usethis.insert(usethis.end(), files.begin(), files.end());
    for (const auto& d : dirs) FindFilesRecursively(d, usethis);
    return usethis;
}

std::vector<std::filesystem::path>& Util::FindSubDirectioriesRecursively(
    const std::filesystem::path& dir, std::vector<std::filesystem::path>& usethis) {
    std::error_code ec;
    std::vector<std::filesystem::path> dirs;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.is_directory(ec)) dirs.push_back(entry.path());
    }
    std::sort(dirs.begin(), dirs.end());
    // Each folder is added just before its own subfolders, giving an order such as a, a/x, b.
    for (const auto& d : dirs) {
        usethis.push_back(d);
        FindSubDirectioriesRecursively(d, usethis);
    }
    return usethis;
}

// Walks backwards from the last piece and stops at the nearest "Assets", so "C:\p\Assets\Art"
// becomes "Assets/Art/". Without such a piece the whole path is kept. The result ends with a
// slash, so a file name can be added directly.
std::string Util::MakeValidPathName(std::string_view full_path) {
    auto pieces = Split(full_path, '\\');
    std::string out;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        out = *it + "/" + out;
        if (*it == "Assets") break;
    }
    return out;
}

// The extension is given without its dot and compared with case in mind. Matches are added after
// whatever result already holds.
std::vector<std::string>& Util::GetAllFilePath(const std::filesystem::path& root,
                                               std::string_view extension,
                                               std::vector<std::string>& result) {
    std::vector<std::filesystem::path> files;
    FindFilesRecursively(root, files);
    std::string suffix(1, '.');
    suffix.append(extension);
    for (const auto& f : files) {
        if (f.extension().string() != suffix) continue;
        std::string dir = f.parent_path().string();
        // MakeValidPathName splits only at backslashes, so the folder is converted to them first.
        ReplaceAll(dir, "/", "\\");
        result.push_back(MakeValidPathName(dir) + f.filename().string());
    }
    return result;
}

std::string Util::GetFriendlyFullTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns memory from malloc, so the pointer must release it with free rather
    // than delete.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string s = status == 0 && name ? name.get() : type.name();
    // Gives dotted names, as in "Vesk.Util"; if demangling fails, the raw type name goes through
    // the same steps.
    ReplaceAll(s, "::", ".");
    std::erase(s, ' ');
    return s;
}

std::map<std::type_index, std::vector<std::type_index>>& Util::SubClassRegistry() {
    // Being local to the function, the map is built at the first call, so static initialisers
    // elsewhere can register into it whatever order they run in.
    static std::map<std::type_index, std::vector<std::type_index>> registry;
    return registry;
}

namespace detail {

// The whole text must be a number: " +42 " gives 42, while "42x", an empty text or a number too
// large for long long gives nothing.
std::optional<long long> ParseWhole(std::string_view text) {
    while (!text.empty() && std::isspace((unsigned char)text.front())) text.remove_prefix(1);
    while (!text.empty() && std::isspace((unsigned char)text.back())) text.remove_suffix(1);
    // from_chars does not accept a leading plus sign, so it is removed here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size())
        return std::nullopt;
    return v;
}

std::optional<double> ParseReal(std::string_view text) {
    while (!text.empty() && std::isspace((unsigned char)text.front())) text.remove_prefix(1);
    while (!text.empty() && std::isspace((unsigned char)text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double v = 0;
    auto r = engine::FromChars(text.data(), text.data() + text.size(), v);
    // As in ParseWhole, characters left over after the number make the whole text invalid.
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size())
        return std::nullopt;
    return v;
}

// any_cast matches the exact type only, so each supported type needs its own line. Others, such as
// short, end up as the raw type name; an empty any or a null C string gives the empty text.
std::string AnyText(const std::any& a) {
    if (!a.has_value()) return "";
    if (auto p = std::any_cast<std::string>(&a)) return *p;
    if (auto p = std::any_cast<const char*>(&a)) return *p ? *p : "";
    if (auto p = std::any_cast<int>(&a)) return std::to_string(*p);
    if (auto p = std::any_cast<long>(&a)) return std::to_string(*p);
    if (auto p = std::any_cast<long long>(&a)) return std::to_string(*p);
    if (auto p = std::any_cast<unsigned>(&a)) return std::to_string(*p);
    if (auto p = std::any_cast<float>(&a)) return FloatText(*p);
    if (auto p = std::any_cast<double>(&a)) return FloatText(*p);
    if (auto p = std::any_cast<bool>(&a)) return *p ? "True" : "False";
    if (auto p = std::any_cast<char>(&a)) return std::string(1, *p);
    return a.type().name();
}

}  // namespace detail

}  // namespace Vesk
