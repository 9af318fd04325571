package javax.vylotest;

// A suite's class in a system package: the suite compiler refuses to define it.
public class Forbidden {
}
