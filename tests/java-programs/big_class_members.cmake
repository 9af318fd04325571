# The members of BigClasses.suitejar and of the suite Bulky (tests/suites),
# the sizes of classes real suites carry:
# BIG_OBJECT_FIELDS 5,000 long fields (a subclass's own fields then lie
# beyond 32 KB), MANY_INT_FIELDS 12,000 int fields, MANY_BRANCHES 6,000
# `if (a == i) s++;` in one method, MANY_HANDLERS 1,000 try blocks in one.
set(lines "")
foreach(i RANGE 4999)
  list(APPEND lines "    long l${i}\;")
endforeach()
string(JOIN "\n" BIG_OBJECT_FIELDS ${lines})
set(lines "")
foreach(i RANGE 11999)
  list(APPEND lines "    int i${i}\;")
endforeach()
string(JOIN "\n" MANY_INT_FIELDS ${lines})
set(lines "")
foreach(i RANGE 5999)
  list(APPEND lines "        if (a == ${i}) s++\;")
endforeach()
string(JOIN "\n" MANY_BRANCHES ${lines})
set(lines "")
foreach(i RANGE 999)
  list(APPEND lines "        try { s += v[${i} % v.length]\; } catch (RuntimeException e) { s--\; }")
endforeach()
string(JOIN "\n" MANY_HANDLERS ${lines})
# BIG_CLASSES: big_classes.java.part made of them, the classes a source
# takes in whole, BigShapes.print() using each once.
set(big_classes_part "${CMAKE_CURRENT_LIST_DIR}/big_classes.java.part")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${big_classes_part}")
file(READ "${big_classes_part}" text)
string(CONFIGURE "${text}" BIG_CLASSES @ONLY)
