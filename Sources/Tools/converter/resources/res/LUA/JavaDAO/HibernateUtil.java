package util;

import utility.Config;
import java.util.List;

public class HibernateUtil {
    // resource 181
}
