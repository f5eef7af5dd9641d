package time;

public class DateTimeUtils {
    // resource 96
}
