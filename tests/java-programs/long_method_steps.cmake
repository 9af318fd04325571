# LONG_METHOD_STEPS: 400 steps of straight-line code, over 8 KB of compiled
# code, for the programs whose one method must outgrow a code page. Each
# step calls out and mixes the result into the array v and the int s.
set(steps "")
foreach(i RANGE 399)
  math(EXPR read "${i} % 8")
  math(EXPR write "(${i} + 3) % 8")
  math(EXPR shift "${i} % 17")
  list(APPEND steps "        s = s * 31 + twice(v[${read}] + ${i})\;" "        v[${write}] ^= s >>> ${shift}\;")
endforeach()
string(JOIN "\n" LONG_METHOD_STEPS ${steps})
