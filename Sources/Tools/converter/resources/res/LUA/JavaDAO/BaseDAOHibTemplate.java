package DAOHibTemplate;

import DAOClasses.DAOInterface;

public class BaseDAOHibTemplate {
    // resource 182
}
