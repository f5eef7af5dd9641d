package JavaUtil;

public class HibernateUtil {
    // resource 99
}
