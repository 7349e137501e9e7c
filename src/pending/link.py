"""Runs a link command, and gives each function that has no body yet a stand-in.

A stand-in names itself on the error stream, once, and returns zero; that of a constructor throws.
The names are listed in OUTPUT.pending.txt.
"""
import re
import subprocess
import sys
from pathlib import Path

PRELUDE = r"""
#include <cstdio>
#include <stdexcept>
static long long Report(bool& reported, const char* name, bool constructor)
{
    if (!reported)
        std::fprintf(stderr, "not written yet: %s\n", name), std::fflush(stderr);
    reported = true;
    if (constructor)
        throw std::logic_error(name);
    return 0;
}
"""

command = sys.argv[1:]
output = command[command.index("-o") + 1]
listing = Path(output + ".pending.txt")
listing.unlink(missing_ok=True)
first = subprocess.run(command + ["-Wl,-Xlink=-errorlimit:0,--no-demangle"], capture_output=True, text=True)
missing = sorted(set(re.findall(r"undefined symbol: (_?_Z\S+)", first.stderr)))
if not missing:
    sys.stderr.write(first.stderr)
    sys.exit(first.returncode)

plain = [re.sub("^__Z", "_Z", symbol) for symbol in missing]
names = subprocess.run(["c++filt"], input="\n".join(plain), capture_output=True, text=True).stdout.splitlines()
listing.write_text("\n".join(names) + "\n")
source = PRELUDE
for n, (symbol, name) in enumerate(zip(missing, names)):
    if "(" in name:
        constructor = int(bool(re.search(r"\b(\w+)::\1\(", name)))
        source += f'long long f{n}() asm("{symbol}");\n'
        source += f'long long f{n}() {{ static bool r; return Report(r, R"~({name})~", {constructor}); }}\n'
    else:
        source += f'void* d{n}[512] asm("{symbol}");\n'
stand_ins = output + ".pending.o"
subprocess.run([command[0], "-c", "-x", "c++", "-", "-o", stand_ins], input=source, text=True, check=True)
sys.exit(subprocess.run(command + [stand_ins]).returncode)
