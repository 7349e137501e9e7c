from peer import report, arguments

report(4242)
report("args", *arguments())
