// The platform and standard headers that every source file may take for granted.
#include <winsock2.h>

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <imm.h>
#include <ole2.h>
#include <olectl.h>
#include <shellapi.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <numbers>
#include <numeric>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>
