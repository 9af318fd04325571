// AppErrorPrinting without com.vylo.ams.printAppErrors: nothing is printed.
public class AppErrorSilence extends AppErrorPrinting {
}
