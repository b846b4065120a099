<?php
// Database link script. Answers signed GET requests with property lists.
// Installed with its placeholders filled in: database user, password, name,
// the PDO data-source text and the master secret.
//
// Every request carries "time" (seconds since 1970), "nonce" (32 lower-case
// hexadecimal digits) and "checksum": the HMAC-SHA-256, under the master
// secret or the named user's secret, of all its other arguments sorted by
// name, each name and value preceded by its length in eight bytes, high byte
// first. The signature is checked before anything the request names is looked
// up; a time more than $requestLifetime seconds from this server's clock is
// refused, and so is a nonce already used, so an address is good once and
// briefly. Replies name no database account: what went wrong on the database
// side goes to the server's error log.
$dbuser = 'MB_USER';
$dbpassword = 'MB_PASSWORD';
$dbname = 'MB_DBNAME';
$dsn = str_replace('$dbname', $dbname, 'MB_HOST');
$mastersecret = 'MB_MASTERSECRET';
$requestLifetime = 300;

header('Content-Type: application/xml; charset=utf-8');

function plist_value($v) {
    if (is_array($v)) {
        if ($v === [] || array_keys($v) === range(0, count($v) - 1)) {
            $out = '<array>';
            foreach ($v as $item) $out .= plist_value($item);
            return $out . '</array>';
        }
        $out = '<dict>';
        foreach ($v as $k => $item)
            $out .= '<key>' . htmlspecialchars((string)$k, ENT_XML1 | ENT_QUOTES, 'UTF-8') . '</key>' . plist_value($item);
        return $out . '</dict>';
    }
    if (is_object($v)) {
        $out = '<dict>';
        foreach ((array)$v as $k => $item)
            $out .= '<key>' . htmlspecialchars((string)$k, ENT_XML1 | ENT_QUOTES, 'UTF-8') . '</key>' . plist_value($item);
        return $out . '</dict>';
    }
    if (is_int($v)) return '<integer>' . $v . '</integer>';
    if ($v === null) return '<string></string>';
    return '<string>' . htmlspecialchars((string)$v, ENT_XML1 | ENT_QUOTES | ENT_SUBSTITUTE, 'UTF-8') . '</string>';
}

function answer($dict) {
    echo '<?xml version="1.0" encoding="UTF-8"?>' . "\n";
    echo '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">' . "\n";
    echo '<plist version="1.0">' . plist_value($dict) . "</plist>\n";
    exit;
}

function fail($short, $long = '') {
    answer(['Error' => $short, 'Full Error' => $long === '' ? $short : $long]);
}

function arg($name, $default = null) {
    return isset($_GET[$name]) && is_string($_GET[$name]) ? $_GET[$name] : $default;
}

function signed_text($args) {
    ksort($args, SORT_STRING);
    $text = '';
    foreach ($args as $k => $v) $text .= pack('J', strlen((string)$k)) . $k . pack('J', strlen($v)) . $v;
    return $text;
}

function refuse_signature() {
    fail('Checksum failed', 'The request was not signed with the secret of this link.');
}

// Checks the signature with $secret (null for a user that does not exist,
// which is refused the same way after the same work), then the time.
function check_signature($secret) {
    global $requestLifetime;
    $args = [];
    foreach ($_GET as $k => $v) {
        if (!is_string($v)) refuse_signature();
        if ($k !== 'checksum') $args[(string)$k] = $v;
    }
    $given = arg('checksum', '');
    $expected = hash_hmac('sha256', signed_text($args), $secret === null ? random_bytes(32) : $secret);
    if ($secret === null || !is_string($given) || !hash_equals($expected, strtolower($given))) refuse_signature();
    $time = arg('time', '');
    if (!preg_match('/^[0-9]{1,12}$/', $time) || !preg_match('/^[0-9a-f]{32}$/', arg('nonce', '')))
        refuse_signature();
    if (abs(time() - intval($time)) > $requestLifetime)
        fail('Request expired', 'The request is too old, or the clocks of this server and the sender disagree.');
}

// Records the request's nonce, refusing one already seen. A nonce is kept as
// long as its request's time would be accepted.
function spend_nonce($db) {
    global $requestLifetime;
    try {
        $db->exec('CREATE TABLE IF NOT EXISTS mb_link_nonces (nonce CHAR(32) PRIMARY KEY, expires BIGINT NOT NULL)');
        $db->prepare('DELETE FROM mb_link_nonces WHERE expires < ?')->execute([time()]);
        $db->prepare('INSERT INTO mb_link_nonces (nonce, expires) VALUES (?, ?)')
           ->execute([arg('nonce'), intval(arg('time')) + $requestLifetime]);
    } catch (PDOException $e) {
        if (isset($e->errorInfo[1]) && $e->errorInfo[1] == 1062)
            fail('Request already used', 'This signed request was sent before; each is good once.');
        database_failed('Could not record the request', $e);
    }
}

// A generic answer for the client; the database's own words, which can name
// the account, go to the server's error log.
function database_failed($short, $e) {
    error_log('Database link: ' . $e->getMessage());
    fail($short, 'The database refused (' . $e->getCode() . '); the server\'s error log has the details.');
}

function connect() {
    global $dsn, $dbuser, $dbpassword;
    try {
        return new PDO($dsn, $dbuser, $dbpassword, [PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION]);
    } catch (Exception $e) {
        error_log('Database link: ' . $e->getMessage());
        fail('Could not connect to the database', 'The link script could not connect to its database.');
    }
}

function quote_name($name) {
    return '`' . str_replace('`', '``', $name) . '`';
}

// The tables of the database, less the link's own record of used requests.
function all_tables($db) {
    $t = $db->query('SHOW TABLES')->fetchAll(PDO::FETCH_COLUMN, 0);
    return array_values(array_filter($t, function ($name) { return $name !== 'mb_link_nonces'; }));
}

function admin_installed($db) {
    $t = all_tables($db);
    return in_array('mb_admin_users', $t, true) && in_array('mb_admin_access', $t, true);
}

function columns_of($db, $table) {
    $statement = $db->query('SELECT * FROM ' . quote_name($table) . ' LIMIT 0');
    $columns = [];
    for ($i = 0; $i < $statement->columnCount(); $i++) {
        $meta = $statement->getColumnMeta($i);
        $columns[] = ['Name' => $meta['name'], 'Type' => isset($meta['native_type']) ? $meta['native_type'] : 'STRING',
                      'Flags' => array_values($meta['flags'])];
    }
    return $columns;
}

function primary_key($columns) {
    foreach ($columns as $c) if (in_array('primary_key', $c['Flags'], true)) return $c['Name'];
    return null;
}

function user_secret($db, $user) {
    if (!admin_installed($db)) return null;
    $s = $db->prepare('SELECT secret FROM mb_admin_users WHERE name = ?');
    $s->execute([$user]);
    $v = $s->fetchColumn();
    return $v === false ? null : $v;
}

function user_tables($db, $user) {
    $s = $db->prepare('SELECT tablename FROM mb_admin_access WHERE username = ?');
    $s->execute([$user]);
    return array_values(array_intersect(all_tables($db), $s->fetchAll(PDO::FETCH_COLUMN, 0)));
}

function table_list($db, $tables) {
    $info = [];
    foreach ($tables as $t) $info[$t] = columns_of($db, $t);
    return ['Table Names' => array_values($tables), 'Table Information' => (object)$info];
}

function users_of_list($text) {
    return $text === '' ? [] : explode(',', $text);
}

// The row filter: each line's operator, column and values become SQL with
// bound values.
function filter_lines($db, $table, $readable, &$where, &$values, &$joins) {
    $count = intval(arg('mcount', '0'));
    $numberOps = ['=' => '=', '!=' => '!=', '<' => '<', '>' => '>', '<=' => '<=', '>=' => '>='];
    $ownColumns = array_column(columns_of($db, $table), 'Name');
    for ($n = 0; $n < $count; $n++) {
        $op = arg("m$n");
        $column = arg("m{$n}c");
        if ($op === null || $column === null) fail('Bad filter line', "Line $n is incomplete");
        $dot = strpos($column, '.');
        if ($dot === false) {
            if (!in_array($column, $ownColumns, true)) fail('Unknown column', $column);
            $sqlColumn = quote_name($table) . '.' . quote_name($column);
        } else {
            $other = substr($column, 0, $dot);
            $name = substr($column, $dot + 1);
            if (!in_array($other, $readable, true)) fail('Unknown table', $other);
            if (!in_array($name, array_column(columns_of($db, $other), 'Name'), true)) fail('Unknown column', $column);
            $sqlColumn = quote_name($other) . '.' . quote_name($name);
            $joins[$other] = true;
        }
        $kind = '';
        $base = $op;
        if (in_array($op, ['=S', '!=S', 'Like', 'NotLike'], true)) $kind = 'S';
        elseif (substr($op, -1) === 'D') { $kind = 'D'; $base = substr($op, 0, -1); }
        if ($kind === 'S') {
            $text = arg("m{$n}a", '');
            $map = ['=S' => '=', '!=S' => '!=', 'Like' => 'LIKE', 'NotLike' => 'NOT LIKE'];
            $where[] = "$sqlColumn {$map[$op]} ?";
            $values[] = $text;
        } elseif (isset($numberOps[$base])) {
            $v = arg("m{$n}a");
            if ($v === null) fail('Bad filter line', "Line $n has no value");
            $where[] = "$sqlColumn {$numberOps[$base]} ?";
            $values[] = $v;
        } elseif ($base === 'in' || $base === 'notin') {
            $low = arg("m{$n}a1");
            $high = arg("m{$n}a2");
            if ($low === null || $high === null) fail('Bad filter line', "Line $n has no range");
            $where[] = ($base === 'in' ? '' : 'NOT ') . "($sqlColumn BETWEEN ? AND ?)";
            $values[] = $low;
            $values[] = $high;
        } else {
            fail('Bad filter line', "Unknown operator $op");
        }
    }
}

function csv_field($v) {
    if ($v === null) return '';
    $v = (string)$v;
    if (strpbrk($v, ",\"\r\n") === false) return $v;
    return '"' . str_replace('"', '""', $v) . '"';
}

// Runs once the request's signature and nonce were checked.
function get_columns($db, $user) {
    $table = arg('table', '');
    $columnsText = arg('columns', '');
    $order = arg('order');
    $readable = $user === 'admin' ? all_tables($db) : user_tables($db, $user);
    $where = [];
    $values = [];
    $joins = [];
    if (!in_array($table, $readable, true)) fail('No such table', $table);
    filter_lines($db, $table, $readable, $where, $values, $joins);

    $own = array_column(columns_of($db, $table), 'Name');
    $select = [];
    $header = [];
    foreach (explode(',', $columnsText) as $c) {
        $dot = strpos($c, '.');
        $name = $dot === false ? $c : substr($c, $dot + 1);
        if (($dot !== false && substr($c, 0, $dot) !== $table) || !in_array($name, $own, true)) fail('Unknown column', $c);
        $select[] = quote_name($table) . '.' . quote_name($name);
        $header[] = "$table.$name";
    }
    $from = quote_name($table);
    $pk = primary_key(columns_of($db, $table));
    $jc = intval(arg('Jc', '0'));
    for ($k = 0; $k < $jc; $k++) {
        $other = arg("mJ$k");
        $key = arg("mJp$k");
        if ($other === null || $key === null || !in_array($other, $readable, true)) fail('Unknown table', (string)$other);
        if ($key !== primary_key(columns_of($db, $other)) || !in_array($key, $own, true)) fail('Unknown join key', $key);
        $from .= ' LEFT JOIN ' . quote_name($other) . ' ON ' . quote_name($table) . '.' . quote_name($key) . ' = '
               . quote_name($other) . '.' . quote_name($key);
        unset($joins[$other]);
    }
    if ($joins) fail('Missing join', implode(',', array_keys($joins)));
    $sql = 'SELECT ' . implode(',', $select) . " FROM $from";
    if ($where) $sql .= ' WHERE ' . implode(' AND ', $where);
    if ($order !== null) {
        if ($order !== $pk) fail('Unknown order column', $order);
        $sql .= ' ORDER BY ' . quote_name($table) . '.' . quote_name($order);
    }
    try {
        $statement = $db->prepare($sql);
        $statement->execute($values);
    } catch (Exception $e) {
        database_failed('The query failed', $e);
    }
    echo '<?xml version="1.0" encoding="UTF-8"?>' . "\n<plist version=\"1.0\"><dict><key>Content</key><string>\n";
    echo implode(',', $header) . "\n";
    while ($row = $statement->fetch(PDO::FETCH_NUM)) echo implode(',', array_map('csv_field', $row)) . "\n";
    echo "</string></dict></plist>\n";
    exit;
}

$cmd = arg('cmd', '');
// The signature first: with the master secret, or for a named user's table
// list or columns with that user's secret, the one lookup made before it.
$user = $cmd === 'tocuser' ? arg('user', '') : ($cmd === 'getcolumns' ? arg('user', 'admin') : 'admin');
if ($user === 'admin' && $cmd !== 'tocuser') {
    check_signature($mastersecret);
    $db = connect();
} else {
    $db = connect();
    try {
        $secret = user_secret($db, $user);
    } catch (Exception $e) {
        $secret = null;
    }
    check_signature($secret);
}
spend_nonce($db);
try {
    run_command($db, $cmd, $user);
} catch (PDOException $e) {
    database_failed('The command failed', $e);
}

function run_command($db, $cmd, $user) {
    switch ($cmd) {
    case 'toc':
        answer(table_list($db, all_tables($db)));
    case 'tocuser':
        answer(table_list($db, user_tables($db, $user)));
    case 'getcolumns':
        get_columns($db, $user);
    case 'userlist':
        if (!admin_installed($db)) fail('No user table', 'Create the user table first.');
        $users = $db->query('SELECT name AS Name, secret AS Secret FROM mb_admin_users ORDER BY name')->fetchAll(PDO::FETCH_ASSOC);
        $access = [];
        foreach ($db->query('SELECT username, tablename FROM mb_admin_access ORDER BY tablename') as $r)
            $access[$r['username']][] = $r['tablename'];
        answer(['Users' => $users, 'Access' => (object)$access]);
    case 'createusertable':
        if (admin_installed($db)) answer(['Table' => 'Exists']);
        $db->exec('CREATE TABLE IF NOT EXISTS mb_admin_users (name VARCHAR(255) PRIMARY KEY, secret VARCHAR(255) NOT NULL)');
        $db->exec('CREATE TABLE IF NOT EXISTS mb_admin_access (username VARCHAR(255) NOT NULL, tablename VARCHAR(255) NOT NULL, PRIMARY KEY (username, tablename))');
        answer(['Result' => 'Worked']);
    case 'adduser':
        $name = arg('name', '');
        $new = arg('secret', '');
        if ($name === '' || $name === 'admin') fail('Bad user name', $name);
        $final = $name;
        for ($i = 2; user_secret($db, $final) !== null; $i++) $final = "$name $i";
        $db->prepare('INSERT INTO mb_admin_users (name, secret) VALUES (?, ?)')->execute([$final, $new]);
        answer(['New Name' => $final]);
    case 'removeuser':
        $name = arg('name', '');
        $db->prepare('DELETE FROM mb_admin_users WHERE name = ?')->execute([$name]);
        $db->prepare('DELETE FROM mb_admin_access WHERE username = ?')->execute([$name]);
        answer(['Removed' => $name]);
    case 'changeuser':
        $old = arg('oldname', '');
        $new = arg('newname', '');
        $db->prepare('UPDATE mb_admin_users SET name = ? WHERE name = ?')->execute([$new, $old]);
        $db->prepare('UPDATE mb_admin_access SET username = ? WHERE username = ?')->execute([$new, $old]);
        answer(['Changed' => 'Worked']);
    case 'addtabletousers':
    case 'removetablefromusers':
        $users = arg('users', '');
        $table = arg('table', '');
        if (!in_array($table, all_tables($db), true)) fail('No such table', $table);
        foreach (users_of_list($users) as $u) {
            if ($cmd === 'addtabletousers')
                $db->prepare('INSERT IGNORE INTO mb_admin_access (username, tablename) VALUES (?, ?)')->execute([$u, $table]);
            else
                $db->prepare('DELETE FROM mb_admin_access WHERE username = ? AND tablename = ?')->execute([$u, $table]);
        }
        answer(['Status' => $cmd === 'addtabletousers' ? 'Added' : 'Removed']);
    default:
        fail('Unknown command', $cmd);
    }
}
